#pragma once

#include <stdexcept>

namespace state {

// Thrown by the builders of providers that the entry point replaces with the loaded objects.
class UnimplementedError : public std::logic_error {
public:
    UnimplementedError();
};

// Thrown into a build that a newer build replaced or whose provider was dropped, so that stale
// work stops instead of writing into state that moved on.
class Superseded : public std::runtime_error {
public:
    Superseded();
};

} // namespace state
