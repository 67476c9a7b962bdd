// Saves the settings file named by the first argument over and over, its version alternating
// between "B" and "A", until it is killed. After its first save it creates the file named by the
// second argument, so the test knows the loop is running.
#include "holvek/internal/Settings.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 3)
        return 2;
    for (unsigned int round = 0;; ++round)
    {
        holvek::internal::Settings settings(argv[1]);
        if (!settings.load())
            return 1;
        settings.setVersion(round % 2 ? "A" : "B");
        if (!settings.save())
            return 1;
        if (round == 0)
        {
            if (std::FILE* marker = std::fopen(argv[2], "w"))
                std::fclose(marker);
        }
    }
}
