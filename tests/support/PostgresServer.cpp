/*
 * Sets up one PostgreSQL cluster for the whole test program. Shared() finds the newest server
 * programs, Start() makes a temporary folder and runs initdb and pg_ctl in it (as postgres under
 * root), and the destructor stops the server and deletes the folder. NewDatabase() connects to the
 * postgres database over the folder's socket and creates numbered databases. A failure leaves
 * Shared() null, with its text kept in the file's reason.
 */
#include "support/PostgresServer.h"

#include <pwd.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "library/LibraryConnection.h"
#include "support/RunProgram.h"

namespace varelo::test {

namespace fs = std::filesystem;

namespace {

// The newest installed server programs: Debian keeps them outside PATH.
std::string ServerBinFolder() {
    std::string best;
    std::error_code ec;
    // The error code keeps a missing folder from throwing; the loop then runs zero times and
    // yields an empty string.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        const std::string bin = (entry.path() / "bin").string();
        // Folders compare as strings: ".../16/bin" is chosen over ".../15/bin", and a folder
        // lacking either program is skipped.
        if (fs::exists(bin + "/initdb") && fs::exists(bin + "/pg_ctl") && bin > best) best = bin;
    }
    return best;
}

// Filled by Shared() when it gives no server, and returned by Reason().
std::string reason;

}  // namespace

PostgresServer* PostgresServer::Shared() {
    // The function-local static runs the start only on the first call; every later call returns
    // the same pointer, null included.
    static std::unique_ptr<PostgresServer> server = [] {
        const std::string bin = ServerBinFolder();
        if (bin.empty()) {
            reason = "the PostgreSQL server programs (initdb, pg_ctl) are not installed";
            return std::unique_ptr<PostgresServer>();
        }
        std::unique_ptr<PostgresServer> started(new PostgresServer);
        if (!started->Start(bin, reason)) started.reset();
        return started;
    }();
    return server.get();
}

const std::string& PostgresServer::Reason() {
    return reason;
}

std::string PostgresServer::AsOwner(const std::string& command) const {
    return asPostgres_ ? "runuser -u postgres -- " + command : command;
}

bool PostgresServer::Start(const std::string& bin, std::string& why) {
    bin_ = bin;
    // mkdtemp replaces the XXXXXX in place, so pattern becomes the folder's name.
    std::string pattern = "/tmp/varelo-pg-XXXXXX";  // short: a socket path has ~100 bytes
    if (!::mkdtemp(pattern.data())) {
        why = "no temporary folder";
        return false;
    }
    folder_ = pattern;
    // Group and others may pass through the folder but not list it.
    fs::permissions(folder_, fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    if (::geteuid() == 0) {
        const passwd* owner = ::getpwnam("postgres");
        // The folder goes to postgres, so initdb, run as that user, can create the data folder
        // inside it.
        if (!owner || ::chown(folder_.c_str(), owner->pw_uid, owner->pw_gid) != 0) {
            why = "initdb refuses root, and there is no user postgres to run it as";
            return false;
        }
        asPostgres_ = true;
    }
    const std::string data = ShellQuote(folder_ + "/data");
    // Trust authentication and the user varelo let the tests connect without a password; --no-sync
    // skips disk flushes.
    const ProgramResult init = RunProgram(
        AsOwner(ShellQuote(bin_ + "/initdb") + " -D " + data +
                " --auth=trust -U varelo -E UTF8 --locale=C --no-sync --no-instructions"));
    if (init.status != 0) {
        why = "initdb failed: " + init.output;
        return false;
    }
    // An empty listen_addresses turns TCP off, so the server listens only on the socket in
    // folder_.
    const std::string options = "-c listen_addresses='' -c unix_socket_directories='" + folder_ +
                                "' -c fsync=off -c synchronous_commit=off";
    // -w makes pg_ctl wait until the server accepts connections, so Shared() hands out a usable
    // server.
    const ProgramResult start = RunProgram(AsOwner(ShellQuote(bin_ + "/pg_ctl") + " -D " + data +
                                                   " -l " + ShellQuote(folder_ + "/log") +
                                                   " -w -o " + ShellQuote(options) + " start"));
    if (start.status != 0) {
        why = "pg_ctl start failed: " + start.output;
        return false;
    }
    // Set only after a successful start, so the destructor stops only a server that runs.
    running_ = true;
    return true;
}

PostgresServer::~PostgresServer() {
    // Immediate mode stops without waiting for open sessions, and the folder is removed after
    // that.
    if (running_)
        RunProgram(AsOwner(ShellQuote(bin_ + "/pg_ctl") + " -D " + ShellQuote(folder_ + "/data") +
                           " -m immediate -w stop"));
    std::error_code ec;
    if (!folder_.empty()) fs::remove_all(folder_, ec);
}

std::string PostgresServer::NewDatabase() {
    const std::string base = "postgresql://varelo@/postgres?host=" + folder_;
    std::string error;
    std::unique_ptr<LibraryConnection> admin = OpenLibraryConnection(base, error);
    const std::string name = "library" + std::to_string(++databases_);
    // Names count up per server from library1; the URL has an empty host part and points at the
    // socket folder.
    if (!admin || !admin->Execute("CREATE DATABASE " + name)) return {};
    return "postgresql://varelo@/" + name + "?host=" + folder_;
}

}  // namespace varelo::test
