#pragma once

// The library's headers are written in C++20: a program that includes them is compiled
// as C++20 or later (-std=c++20; CMake's targets Lumo::* ask for it themselves). Below
// that this stops at the first of them with a message instead of a page of errors.
#if __cplusplus < 202002L
#error "The Lumo Status Bar's headers need C++20 or later: compile with -std=c++20 (or newer)"
#endif
