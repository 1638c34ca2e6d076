// Paths as programs write them, turned into paths of this system. Programs are written for a system where
// `\` separates components and names are not case-sensitive, so `\` becomes `/`, and a path that does not
// exist as spelled is matched case-insensitively, component by component. The part that matches nothing is
// kept as spelled, so a file about to be created keeps its name inside a folder found by another spelling.
// Every subsystem that opens a file named by a program (files, pictures, sounds, fonts) resolves it here.
//
// A relative path that names nothing from the current folder is looked up in the program's own folder too
// (where the executable, the bundle's launcher or the source file lies), so that a program started from
// anywhere finds the files it ships with; a file about to be created stays in the current folder.
#pragma once
#include <string>

std::string resolveProgramPath(const std::string& path);

// The program's own folder, an absolute path; empty (the default) turns the second lookup off.
void setProgramFolder(const std::string& folder);
const std::string& programFolder();
