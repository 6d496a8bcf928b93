/*
 * Asks a yes/no question on standard error and reads the answer from standard input.
 */
#include "cli/terminal_question.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "cli/terminal_output.h"

namespace cli {

bool SomeoneToAsk() { return IsTerminal(stdin); }

bool AskYesNo(std::string_view questionUtf8) {
  // Flushing standard output first puts pending report lines before the prompt.
  std::fflush(stdout);
  WriteText(stderr, std::string(questionUtf8) + " [y/N] ");
  std::fflush(stderr);
  std::string answer;
  for (int c; (c = std::fgetc(stdin)) != EOF && c != '\n';)
    answer += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A line of blanks only is a no. Otherwise the blanks at both ends are trimmed, so " YES\r",
  // lowercased as read, counts as yes.
  const std::size_t first = answer.find_first_not_of(" \t\r");
  if (first == std::string::npos) return false;
  answer = answer.substr(first, answer.find_last_not_of(" \t\r") + 1 - first);
  return answer == "y" || answer == "yes";
}

}  // namespace cli
