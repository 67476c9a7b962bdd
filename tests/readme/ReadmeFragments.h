#pragma once

// The code fragments of README.md, each as a function (generated at configure time).
struct ReadmeFragment
{
    const char* name;
    void (*run)();
};

extern const ReadmeFragment README_FRAGMENTS[];
extern const unsigned int NUM_README_FRAGMENTS;
