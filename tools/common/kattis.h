// The exit statuses Kattis-style judges and DOMjudge take from a validator, of an input or of an
// answer alike; anything else from an answer's validator is a judge error. Constants only.
#pragma once

constexpr int kattis_accepted = 42, kattis_rejected = 43;
