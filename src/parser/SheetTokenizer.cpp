#include "parser/SheetTokenizer.h"

#include <boost/algorithm/string/replace.hpp>
#include <boost/spirit/include/lex_lexertl.hpp>

namespace parser {
namespace {

namespace lex = boost::spirit::lex;

enum TokenId : std::size_t { Ignored = lex::min_token_id, Line };

using Token = lex::lexertl::token<const char*>;

/// The longest match wins, and among equally long ones the earlier pattern.
struct LineLexer : lex::lexer<lex::lexertl::lexer<Token>> {
    LineLexer() : lexer(lex::match_flags::match_not_dot_newline) {
        self.add(R"(\s*@[^\n][^;\n]*;)", Ignored);
        self.add(R"(^\s*--.+$)", Ignored);
        self.add(R"(^.+$)", Line);
        self.add(R"(\s*\n)", Ignored);
        self.add(".", Ignored);
    }
};

} // namespace

std::vector<std::string> ASheetTokenizer::tokenize(std::string text) {
    boost::algorithm::replace_all(text, "\r\n", "\n");
    std::vector<std::string> lines;
    const auto addToken = [&](const auto& token) {
        if (token.id() == Line) {
            lines.emplace_back(token.value().begin(), token.value().end());
        }
        return true;
    };
    static const LineLexer lexer;
    const char* next = text.data();
    lex::tokenize(next, next + text.size(), lexer, addToken);
    return lines;
}

} // namespace parser
