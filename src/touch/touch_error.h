#pragma once

#include <stdexcept>
#include <string>

// A figures error: ends the proof, and the composition shows "Error: " and the message.
class TouchError : public std::runtime_error {
public:
    explicit TouchError(const std::string& message) : std::runtime_error(message) {}
};
