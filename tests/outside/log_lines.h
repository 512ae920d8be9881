// Counts the diagnostic lines each talvo library writes: the md library's pool is named
// "MdAPI", the trader's pool has no name.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstring>

static std::atomic<int> g_trader_lines{0};
static std::atomic<int> g_md_lines{0};

static void countLine(char* line) {
    if (strstr(line, "->MdAPI]") != nullptr) {
        ++g_md_lines;
    } else if (strstr(line, "->]") != nullptr) {
        ++g_trader_lines;
    }
}

// Counts the lines of a log file the same way.
static void countFileLines(const char* path, int& trader, int& md) {
    trader = md = 0;
    FILE* f = fopen(path, "r");
    if (f == nullptr) return;
    char line[4096];
    while (fgets(line, sizeof line, f) != nullptr) {
        if (strstr(line, "->MdAPI]") != nullptr) {
            ++md;
        } else if (strstr(line, "->]") != nullptr) {
            ++trader;
        }
    }
    fclose(f);
}

static int expectLines(const char* what, int trader, int md) {
    printf("%s: %d trader lines, %d md lines\n", what, trader, md);
    if (trader > 0 && md > 0) return 0;
    fprintf(stderr, "FAIL: %s: a library's lines did not arrive\n", what);
    return 1;
}
