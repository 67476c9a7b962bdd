/* A library linked with run path entries that search the current directory, for the run path
   check to find. It is never loaded. */
int holvek_run_path_probe(void)
{
    return 0;
}
