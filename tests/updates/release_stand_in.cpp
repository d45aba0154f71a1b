/*
 * Runs a Python HTTPS server as a child process and shares one temporary directory with it.
 * start() comes first: it enters the private network, makes a certificate, spawns the server and
 * reads its port from a pipe. serve() and control() then write files into the directory,
 * requests() reads the log found there, and the destructor ends the child.
 */
#include "release_stand_in.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "process/command_runner.h"
#include "process/program_path.h"
#include "support/private_network.h"

extern char** environ;

namespace pelvo::test {

namespace fs = std::filesystem;

ReleaseStandIn::~ReleaseStandIn()
{
    // m_pid is -1 when no server was started, and kill(-1) would signal every process the user may
    // signal. The wait reaps the child before m_dir is destroyed.
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
}

std::optional<std::string> ReleaseStandIn::start()
{
    // Comes before the spawn so that the server inherits the namespace.
    if (auto why = enter_private_network())
        return why;
    const auto openssl = find_program("openssl", "/usr/bin:/bin");
    const auto python = find_program("python3", "/usr/bin");
    if (!openssl || !python)
        return "openssl or /usr/bin/python3 missing";
    const fs::path dir = m_dir.path();
    fs::create_directories(dir / "files");
    const std::string cert = (dir / "cert.pem").string();
    const std::string key = (dir / "key.pem").string();
    const auto made = run_command_with_deadline(
        *openssl,
        {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-days", "1", "-subj",
         "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert},
        4096, std::chrono::seconds(30));
    if (made.end != CommandOutput::End::Exited || made.exit_status != 0)
        return "openssl could not make a certificate";
    // curl reads this before any configuration; the production arguments stay as they are.
    ::setenv("CURL_CA_BUNDLE", cert.c_str(), 1);

    int out[2];
    // Close-on-exec keeps both pipe ends out of the server, while the copy that dup2 makes on
    // standard output survives. The parent drops its write end after spawning, or the read loop
    // would not see end of file when the server exits early.
    if (::pipe2(out, O_CLOEXEC) != 0)
        return "no pipe";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    const std::string script = (fs::path(PELVO_TEST_SOURCE_DIR) / "updates" / "release_stand_in.py").string();
    const std::string root = dir.string();
    std::vector<char*> argv{const_cast<char*>(python->c_str()), const_cast<char*>(script.c_str()),
                            const_cast<char*>(root.c_str()), const_cast<char*>(cert.c_str()),
                            const_cast<char*>(key.c_str()), nullptr};
    const int spawned = ::posix_spawn(&m_pid, python->c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (spawned != 0) {
        ::close(out[0]);
        // The pid is unspecified after a failed spawn, and the destructor relies on -1.
        m_pid = -1;
        return "could not start the stand-in server";
    }
    std::string line;
    pollfd waiting{out[0], POLLIN, 0};
    char c = 0;
    // The 20 seconds apply to each byte, not to the whole line. A timeout, end of file or read
    // error leaves the line without its line feed, which the check below refuses.
    while (line.find('\n') == std::string::npos && ::poll(&waiting, 1, 20000) > 0 && ::read(out[0], &c, 1) == 1)
        line += c;
    ::close(out[0]);
    if (line.empty() || line.back() != '\n')
        return "the stand-in server did not say its port";
    line.pop_back();
    m_site = "https://127.0.0.1:" + line;
    return std::nullopt;
}

void ReleaseStandIn::serve(const std::string& path, const std::string& bytes) const
{
    // The leading slash has to go, because joining an absolute path would replace the directory:
    // "/release.json" becomes files/release.json.
    const fs::path file = m_dir.path() / "files" / path.substr(1);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

void ReleaseStandIn::control(const nlohmann::json& script) const
{
    std::ofstream(m_dir.path() / "control.json", std::ios::trunc) << script.dump();
}

std::vector<nlohmann::json> ReleaseStandIn::requests() const
{
    std::vector<nlohmann::json> out;
    // A log that does not exist yet gives an empty list.
    std::ifstream log(m_dir.path() / "requests.log");
    for (std::string line; std::getline(log, line);)
        out.push_back(nlohmann::json::parse(line));
    return out;
}

void ReleaseStandIn::forget_requests() const
{
    std::error_code ignored;
    fs::remove(m_dir.path() / "requests.log", ignored);
}

}  // namespace pelvo::test
