// Reads one table file with the program's own reader and prints it as JSON,
// so that any file can be checked against what its writer stored:
//   read_table_json <file>
#include <cstdio>
#include <iostream>

#include "table_import/table_file.h"
#include "table_import/table_json.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <table file>\n", argv[0]);
        return 2;
    }
    std::cout << pelvo::table_json(pelvo::import_table_file(argv[1])) << '\n';
    return 0;
}
