#pragma once

#include "diagnostics/Exception.h"

namespace test {

/// The text from the place of its syntax error on.
template <class Parser>
std::string textFromSyntaxError(const std::string& text) {
    try {
        Parser::parse(text, 1);
    } catch (const compiler::Exception& error) {
        return error.what() == std::string("syntax error") ? text.substr(error.getSourceInfo()->sourcePositionBegin)
                                                           : error.what();
    }
    return "(no error)";
}

} // namespace test
