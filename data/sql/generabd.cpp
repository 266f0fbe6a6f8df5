// Builds one shipped database from its SQL text: ombrex_generabd salida.mdb entrada.sql
// The database is written under a temporary name and renamed only when the
// whole script ran, so a failed build never leaves a half-filled file.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sqlite3.h>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "uso: ombrex_generabd salida.mdb entrada.sql\n";
        return 2;
    }
    const fs::path salida = argv[1];
    std::ifstream in(argv[2], std::ios::binary);
    if (!in) {
        std::cerr << "no se puede leer " << argv[2] << '\n';
        return 1;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string sql = ss.str();

    fs::path tmp = salida;
    tmp += ".tmp";
    std::error_code ec;
    fs::remove(tmp, ec);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(tmp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::cerr << "no se puede crear " << tmp << '\n';
        sqlite3_close(db);
        return 1;
    }
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "VACUUM", nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        std::cerr << argv[2] << ": " << (err ? err : "error") << '\n';
        sqlite3_free(err);
        sqlite3_close(db);
        fs::remove(tmp, ec);
        return 1;
    }
    sqlite3_close(db);
    fs::rename(tmp, salida, ec);
    if (ec) {
        std::cerr << "no se puede escribir " << salida << '\n';
        fs::remove(tmp, ec);
        return 1;
    }
    return 0;
}
