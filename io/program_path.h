// Paths as programs write them, turned into paths of this system. Programs are written for a system where
// `\` separates components and names are not case-sensitive, so `\` becomes `/`, and a path that does not
// exist as spelled is matched case-insensitively, component by component. The part that matches nothing is
// kept as spelled, so a file about to be created keeps its name inside a folder found by another spelling.
// Every subsystem that opens a file named by a program (files, pictures, sounds, fonts) resolves it here.
#pragma once
#include <string>

std::string resolveProgramPath(const std::string& path);
