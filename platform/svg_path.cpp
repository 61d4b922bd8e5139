// SVG path data ("M 0 0 h 10 a 5 5 0 0 1 ...") into a Path of moves, lines, cubics and closes.
//
// Every command of the path grammar is read, absolute (upper case) and relative (lower case):
// M L H V C S Q T A Z. Quadratic curves become the equivalent cubics and elliptical arcs are
// split into pieces of at most 90 degrees, each approximated by one cubic, so the canvases
// and the hit test only ever see four kinds of commands.
#include <cctype>
#include <cstdint>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/art_number.h"
#include "platform/shape_paths.h"

namespace plat {
namespace {

class SvgReader {
 public:
  SvgReader(std::string_view d, Path& out) : d_(d), out_(out) {}

  bool run(std::string& error) {
    skipSpace();
    if (pos_ >= d_.size()) { error = "the path data is empty"; return false; }
    char cmd = 0;
    while (true) {
      skipSpace();
      if (pos_ >= d_.size()) return true;
      size_t at = pos_;
      char c = d_[pos_];
      if (std::isalpha(static_cast<unsigned char>(c))) {
        if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", c)) return fail(error, std::string("unknown command '") + c + "'", at);
        cmd = c;
        ++pos_;
      } else if (cmd == 0) {
        return fail(error, "the path data must start with a move (M or m)", at);
      } else if (cmd == 'Z' || cmd == 'z') {
        return fail(error, "a number cannot follow Z", at);
      }
      // Besides the first, a command's repeated argument groups continue with the same
      // command, except that further pairs after a move are lines.
      if (!started_ && cmd != 'M' && cmd != 'm') return fail(error, "the path data must start with a move (M or m)", at);
      if (!step(cmd, error)) return false;
      if (cmd == 'M') cmd = 'L';
      if (cmd == 'm') cmd = 'l';
    }
  }

 private:
  std::string_view d_;
  Path& out_;
  size_t pos_ = 0;
  bool started_ = false;
  bool needMove_ = false;          // after Z a drawing command starts a new subpath at the start
  Point cur_, start_;
  Point lastCubicCtrl_, lastQuadCtrl_;
  char prev_ = 0;                  // previous command, upper case, for S and T reflections

  bool fail(std::string& error, const std::string& what, size_t at) {
    error = what + " at character " + std::to_string(at + 1);
    return false;
  }

  void skipSpace() {
    while (pos_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[pos_])) || d_[pos_] == ',')) ++pos_;
  }

  bool number(double& v, std::string& error) {
    skipSpace();
    size_t begin = pos_, i = pos_;
    bool minus = i < d_.size() && d_[i] == '-';
    if (i < d_.size() && (d_[i] == '+' || d_[i] == '-')) ++i;
    uint64_t mantissa = 0;  // the digits, summed as they are passed (exact up to 19 of them)
    int digits = 0, power = 0;
    auto digit = [&] { mantissa = mantissa * 10 + static_cast<uint64_t>(d_[i] - '0'); ++i; ++digits; };
    while (i < d_.size() && std::isdigit(static_cast<unsigned char>(d_[i]))) digit();
    if (i < d_.size() && d_[i] == '.') {
      ++i;
      while (i < d_.size() && std::isdigit(static_cast<unsigned char>(d_[i]))) { digit(); --power; }
    }
    if (digits == 0) return fail(error, "expected a number", begin);
    if (i < d_.size() && (d_[i] == 'e' || d_[i] == 'E')) {
      size_t j = i + 1;
      bool negative = j < d_.size() && d_[j] == '-';
      if (j < d_.size() && (d_[j] == '+' || d_[j] == '-')) ++j;
      if (j < d_.size() && std::isdigit(static_cast<unsigned char>(d_[j]))) {
        int exponent = 0, exponentDigits = 0;
        for (; j < d_.size() && std::isdigit(static_cast<unsigned char>(d_[j])); ++j, ++exponentDigits)
          if (exponentDigits < 5) exponent = exponent * 10 + (d_[j] - '0');
        power = exponentDigits > 4 ? 1000 : power + (negative ? -exponent : exponent);  // 1000: to strtod
        i = j;
      }
    }
    if (!art::exactDecimal(mantissa, digits, power, minus, v))
      v = std::strtod(std::string(d_.substr(begin, i - begin)).c_str(), nullptr);
    if (!std::isfinite(v)) return fail(error, "number out of range", begin);
    pos_ = i;
    return true;
  }

  // Arc flags are single digits and may be written without separators ("a5 5 0 104 4").
  bool flag(bool& v, std::string& error) {
    skipSpace();
    if (pos_ < d_.size() && (d_[pos_] == '0' || d_[pos_] == '1')) { v = d_[pos_++] == '1'; return true; }
    return fail(error, "expected an arc flag (0 or 1)", pos_);
  }

  bool numbers(double* v, int n, std::string& error) {
    for (int i = 0; i < n; ++i)
      if (!number(v[i], error)) return false;
    return true;
  }

  void beginDrawing() {
    if (needMove_) { out_.moveTo(cur_.x, cur_.y); needMove_ = false; }
  }

  void cubic(Point c1, Point c2, Point p) {
    beginDrawing();
    out_.cubicTo(c1.x, c1.y, c2.x, c2.y, p.x, p.y);
    lastCubicCtrl_ = c2;
    cur_ = p;
  }

  void line(Point p) {
    beginDrawing();
    out_.lineTo(p.x, p.y);
    cur_ = p;
  }

  void quad(Point q, Point p) {
    Point c1{cur_.x + 2.0 / 3.0 * (q.x - cur_.x), cur_.y + 2.0 / 3.0 * (q.y - cur_.y)};
    Point c2{p.x + 2.0 / 3.0 * (q.x - p.x), p.y + 2.0 / 3.0 * (q.y - p.y)};
    cubic(c1, c2, p);
    lastQuadCtrl_ = q;
  }

  static Point reflect(Point ctrl, Point about) { return {2 * about.x - ctrl.x, 2 * about.y - ctrl.y}; }

  // Endpoint to centre parameterisation of an elliptical arc, then cubics of <= 90 degrees.
  void arc(double rx, double ry, double angleDeg, bool large, bool sweep, Point p) {
    Point p0 = cur_;
    if (p0.x == p.x && p0.y == p.y) return;  // an arc to the current point draws nothing
    rx = std::fabs(rx); ry = std::fabs(ry);
    if (rx == 0 || ry == 0) { line(p); return; }
    double phi = angleDeg * M_PI / 180.0, cs = std::cos(phi), sn = std::sin(phi);
    double dx = (p0.x - p.x) / 2, dy = (p0.y - p.y) / 2;
    double x1 = cs * dx + sn * dy, y1 = -sn * dx + cs * dy;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    if (lambda > 1) { double s = std::sqrt(lambda); rx *= s; ry *= s; }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    double coef = den == 0 ? 0 : std::sqrt(std::max(0.0, num / den));
    if (large == sweep) coef = -coef;
    double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    double cx = cs * cx1 - sn * cy1 + (p0.x + p.x) / 2, cy = sn * cx1 + cs * cy1 + (p0.y + p.y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
      return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double ux = (x1 - cx1) / rx, uy = (y1 - cy1) / ry, vx = (-x1 - cx1) / rx, vy = (-y1 - cy1) / ry;
    double theta = angle(1, 0, ux, uy), delta = angle(ux, uy, vx, vy);
    if (!sweep && delta > 0) delta -= 2 * M_PI;
    if (sweep && delta < 0) delta += 2 * M_PI;
    // At most four quarters; huge radii or points can leave the angle NaN: one piece then.
    double quarters = std::ceil(std::fabs(delta) / (M_PI / 2) - 1e-9);
    int pieces = quarters >= 4 ? 4 : quarters > 1 ? static_cast<int>(quarters) : 1;
    double step = delta / pieces, k = 4.0 / 3.0 * std::tan(step / 4);
    auto onEllipse = [&](double ex, double ey) {  // (ex, ey) in the unit circle's frame
      double x = rx * ex, y = ry * ey;
      return Point{cs * x - sn * y + cx, sn * x + cs * y + cy};
    };
    for (int i = 0; i < pieces; ++i) {
      double t0 = theta + i * step, t1 = t0 + step;
      double c0 = std::cos(t0), s0 = std::sin(t0), c1 = std::cos(t1), s1 = std::sin(t1);
      Point a = onEllipse(c0 - k * s0, s0 + k * c0);
      Point b = onEllipse(c1 + k * s1, s1 - k * c1);
      Point e = i + 1 == pieces ? p : onEllipse(c1, s1);
      cubic(a, b, e);
    }
  }

  bool step(char cmd, std::string& error) {
    bool rel = std::islower(static_cast<unsigned char>(cmd));
    char up = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
    Point base = rel ? cur_ : Point{0, 0};
    auto at = [&](double x, double y) { return Point{base.x + x, base.y + y}; };
    double v[7];
    switch (up) {
      case 'M':
        if (!numbers(v, 2, error)) return false;
        cur_ = start_ = at(v[0], v[1]);
        out_.moveTo(cur_.x, cur_.y);
        started_ = true;
        needMove_ = false;
        break;
      case 'L':
        if (!numbers(v, 2, error)) return false;
        line(at(v[0], v[1]));
        break;
      case 'H':
        if (!number(v[0], error)) return false;
        line({rel ? cur_.x + v[0] : v[0], cur_.y});
        break;
      case 'V':
        if (!number(v[0], error)) return false;
        line({cur_.x, rel ? cur_.y + v[0] : v[0]});
        break;
      case 'C':
        if (!numbers(v, 6, error)) return false;
        cubic(at(v[0], v[1]), at(v[2], v[3]), at(v[4], v[5]));
        break;
      case 'S': {
        if (!numbers(v, 4, error)) return false;
        Point c1 = (prev_ == 'C' || prev_ == 'S') ? reflect(lastCubicCtrl_, cur_) : cur_;
        cubic(c1, at(v[0], v[1]), at(v[2], v[3]));
        break;
      }
      case 'Q':
        if (!numbers(v, 4, error)) return false;
        quad(at(v[0], v[1]), at(v[2], v[3]));
        break;
      case 'T': {
        if (!numbers(v, 2, error)) return false;
        Point q = (prev_ == 'Q' || prev_ == 'T') ? reflect(lastQuadCtrl_, cur_) : cur_;
        quad(q, at(v[0], v[1]));
        break;
      }
      case 'A': {
        bool large = false, sweep = false;
        if (!numbers(v, 3, error) || !flag(large, error) || !flag(sweep, error) || !numbers(v + 3, 2, error))
          return false;
        arc(v[0], v[1], v[2], large, sweep, at(v[3], v[4]));
        break;
      }
      case 'Z':
        if (!needMove_) out_.close();
        cur_ = start_;
        needMove_ = true;
        break;
    }
    prev_ = up;
    return true;
  }
};

}  // namespace

bool parseSvgPath(const std::string& d, Path& out, std::string& error) { return readSvgPath(d, out, error); }

bool readSvgPath(std::string_view d, Path& out, std::string& error) {
  Path path;
  SvgReader reader(d, path);
  if (!reader.run(error)) return false;
  out = std::move(path);
  return true;
}

}  // namespace plat
