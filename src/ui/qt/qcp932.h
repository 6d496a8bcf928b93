// The windows speak UTF-8 (QString); everything below them speaks CP932.
#pragma once

#include <QString>
#include <string>

namespace ui {

// For display: bytes without a CP932 reading show as '?'.
QString FromCp932(const std::string& cp932);

// For display texts handed down (messages): characters without a CP932 form
// become '?'.
std::string ToCp932(const QString& text);

// True when every character of text has a CP932 form.
bool HasCp932Form(const QString& text);

}  // namespace ui
