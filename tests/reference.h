// Two solvers written for checking, sharing nothing with the solver but the input syntax:
// a path-walking brute force, and the direct recursive form of the segment-tree scheme.
#pragma once

#include <string>

// Walks every path vertex by vertex; exact as long as no value or sum wraps.
std::string brute_force_answer(const std::string &input);

// Recursive passes and a recursive segment tree with a separate addition and maximum per chain
// segment: the model every faster form must match bit for bit, wrapping included. With
// `trace`, appends a line per operation: its number, x, y, z, the path maximum and the total.
std::string model_answer(const std::string &input, std::string *trace = nullptr);
