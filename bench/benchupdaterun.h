// The stand-alone manager's unattended update ("-I") as the user runs it:
// a project file of generated forms, and the launcher started on it as a
// program of its own.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <string>
#include <vector>

extern char** environ;

// A project of Forms (paths relative to the project) with a base language
// of English and the target languages Languages, each written as the
// project keeps it ("$00000407*DEU*DEU": locale, extension, folder).
inline void WriteBenchProject(const std::string& File, const std::vector<std::string>& Forms,
                              const std::vector<std::string>& Languages) {
  std::ofstream project(File, std::ios::binary);
  project << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<QuorvanProject xmlns=\"urn:ondrelle:kvw:project\">\r\n"
          << "<PersonalityInfo><Option><Option Name=\"Personality\">RQV.Personality</Option>"
          << "<Option Name=\"ProjectType\">Base</Option><Option Name=\"Version\">1.0</Option></Option>"
          << "</PersonalityInfo>\r\n<RQV.Personality><Options><Options Name=\"BaseLang\">1033</Options></Options>"
          << "<Languages>";
  for (std::size_t l = 0; l < Languages.size(); ++l)
    project << "<Languages Name=\"Item" << l << "\">" << Languages[l] << "</Languages>";
  project << "</Languages><FileList>\r\n";
  for (const std::string& form : Forms) project << "<File FileName=\"" << form << "\" FileType=\"\"/>\r\n";
  project << "</FileList></RQV.Personality>\r\n</QuorvanProject>\r\n";
}

// The launcher Program run with "-I" over Project: its exit code, -1 when it
// did not start or did not end normally. Usage, when given, receives what
// the run used (its peak memory among it).
inline int RunUpdateProcess(const std::string& Program, const std::string& Project, rusage* Usage = nullptr) {
  std::string program = Program;
  std::string option = "-I";
  std::string project = Project;
  char* argv[] = {program.data(), option.data(), project.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status)) return -1;
  if (Usage) *Usage = usage;
  return WEXITSTATUS(status);
}
