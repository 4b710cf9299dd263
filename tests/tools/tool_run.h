#pragma once
// Running a developer tool as a user runs it: its exit status, its standard output line by
// line and its error output.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct ToolRun {
    int status = -1;
    std::vector<std::string> lines; // standard output
    std::string errors;
};

inline ToolRun runTool(const std::string& program, const std::string& arguments)
{
    namespace fs = std::filesystem;
    const fs::path errorsFile = fs::temp_directory_path() / ("taktra-tool-errors-" + std::to_string(::getpid()));
    const std::string command = program + " " + arguments + " 2>" + errorsFile.string();
    ToolRun run;
    FILE* out = ::popen(command.c_str(), "r");
    char buffer[4096];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, out) != nullptr)
        text += buffer;
    const int status = ::pclose(out);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);)
        run.lines.push_back(line);
    std::ifstream errors(errorsFile);
    std::getline(errors, run.errors, '\0');
    fs::remove(errorsFile);
    return run;
}
