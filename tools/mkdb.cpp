// Creates a database file from its SQL text. An existing file is left alone:
// beside the program it holds the farmer's records.
#include <sqlite3.h>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: mkdb SQLFILE DBFILE\n");
        return 2;
    }
    struct stat st {};
    if (stat(argv[2], &st) == 0)
        return 0;
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "mkdb: cannot read %s\n", argv[1]);
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string tmp = std::string(argv[2]) + ".part";
    std::remove(tmp.c_str());
    sqlite3* db = nullptr;
    if (sqlite3_open(tmp.c_str(), &db) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: %s\n", sqlite3_errmsg(db));
        return 1;
    }
    const std::string sql = "BEGIN;\n" + ss.str() + "\nCOMMIT;";
    char* err = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::fprintf(stderr, "mkdb: %s: %s\n", argv[1], err ? err : "?");
        sqlite3_free(err);
        sqlite3_close(db);
        std::remove(tmp.c_str());
        return 1;
    }
    sqlite3_close(db);
    // Only a complete file ever gets the real name.
    if (std::rename(tmp.c_str(), argv[2]) != 0) {
        std::perror("mkdb");
        return 1;
    }
    return 0;
}
