# holvek_readme_block(<out> <README text> <name>) sets <out> to the code block after README's
# "<!-- <name> -->" line, without its fences; a README without that line stops with the name.
function(holvek_readme_block out text name)
    string(FIND "${text}" "<!-- ${name} -->\n" marker)
    if(marker EQUAL -1)
        message(FATAL_ERROR "README has no block for ${name}")
    endif()
    string(SUBSTRING "${text}" ${marker} -1 rest)
    string(REGEX MATCH "\n```[a-z]*\n(.*)" tail "${rest}")
    set(tail "${CMAKE_MATCH_1}")
    string(FIND "${tail}" "\n```" end)
    string(SUBSTRING "${tail}" 0 ${end} block)
    set(${out} "${block}" PARENT_SCOPE)
endfunction()
