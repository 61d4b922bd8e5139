#include "platform/json_text.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/utf8.h"

namespace plat {

void appendJsonString(std::string& out, std::string_view s) {
  out += '"';
  const char* end = s.data() + s.size();
  for (const char* at = s.data(); at < end;) {
    const unsigned char c = static_cast<unsigned char>(*at);
    if (c >= 0x80) {
      if (size_t n = utf8SequenceLength(at, end)) {
        out.append(at, n);
        at += n;
      } else {
        out += "\xEF\xBF\xBD";
        at += std::max<size_t>(1, utf8Start(at, end).wellFormed);  // the byte that broke it starts again
      }
      continue;
    }
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char esc[8];
          std::snprintf(esc, sizeof esc, "\\u%04x", c);
          out += esc;
        } else {
          out += char(c);
        }
    }
    ++at;
  }
  out += '"';
}

void appendJsonNumber(std::string& out, double v) {
  // The fewest significant digits that read back to the same double.
  char buf[40];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    if (std::strtod(buf, nullptr) == v) break;
  }
  // buf is [-]d[.ddd]e(+|-)xx: the digits, and where the point goes.
  const char* p = buf;
  if (*p == '-') out += *p++;
  std::string digits;
  for (; *p != 'e'; ++p)
    if (*p != '.') digits += *p;
  const int exponent = std::atoi(p + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  const int k = int(digits.size()), n = exponent + 1;  // n: digits before the point
  if (k <= n && n <= 15) {
    out += digits;
    out.append(size_t(n - k), '0');
    out += ".0";
  } else if (0 < n && n <= 15) {
    out.append(digits, 0, size_t(n));
    out += '.';
    out.append(digits, size_t(n), std::string::npos);
  } else if (-4 < n && n <= 0) {
    out += "0.";
    out.append(size_t(-n), '0');
    out += digits;
  } else {
    out += digits[0];
    if (k > 1) {
      out += '.';
      out.append(digits, 1, std::string::npos);
    }
    char e[16];
    std::snprintf(e, sizeof e, "e%c%02d", n - 1 < 0 ? '-' : '+', std::abs(n - 1));
    out += e;
  }
}

}  // namespace plat
