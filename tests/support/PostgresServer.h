#pragma once

#include <memory>
#include <string>

namespace varelo::test {

// A throwaway PostgreSQL cluster for the tests: initdb and pg_ctl in a temporary folder, the
// server listening on a Unix socket in that folder only, stopped and removed at the end of the
// test program. Under root the cluster runs as the user postgres, as initdb refuses root.
class PostgresServer {
public:
    // The program's one server, started on first use; none when the PostgreSQL server programs
    // are not installed (Reason() says so) or the server did not start.
    static PostgresServer* Shared();
    // Why Shared() gave none.
    static const std::string& Reason();

    ~PostgresServer();
    PostgresServer(const PostgresServer&) = delete;
    PostgresServer& operator=(const PostgresServer&) = delete;

    // A new empty database on the server and its connection URL; empty on a failure.
    std::string NewDatabase();

private:
    PostgresServer() = default;
    bool Start(const std::string& bin, std::string& reason);
    // A server program's command line, run as the cluster's owner.
    std::string AsOwner(const std::string& command) const;

    std::string bin_;
    std::string folder_;
    bool asPostgres_ = false;
    bool running_ = false;
    int databases_ = 0;
};

}  // namespace varelo::test
