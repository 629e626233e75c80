#pragma once
// The checker program run as a process: its answer (standard output and error together) and
// its exit status.

#include <cstdio>
#include <string>
#include <vector>

#include <sys/wait.h>

namespace tarvel::levelcheck {

struct Answer {
    int status = -1;
    std::string text; // standard output and error together
};

inline std::string quoted(const std::string& arg) {
    std::string out(1, '\'');
    for (const char c : arg) {
        if (c == '\'') {
            out.append("'\\''");
        } else {
            out.push_back(c);
        }
    }
    out.push_back('\'');
    return out;
}

inline Answer check(const std::vector<std::string>& args) {
    std::string command = quoted(TARVEL_LEVELCHECK_PROGRAM);
    for (const std::string& a : args) {
        command.push_back(' ');
        command += quoted(a);
    }
    command += " 2>&1";
    Answer answer;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return answer;
    }
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        answer.text.append(buffer, n);
    }
    const int status = ::pclose(pipe);
    answer.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

} // namespace tarvel::levelcheck
