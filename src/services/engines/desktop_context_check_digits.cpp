#include "services/engines/desktop_context_check_digits.h"

#include <array>

namespace DesktopContextRedaction {

namespace {

bool allAsciiDigits(const QString& text)
{
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
            return false;
        }
    }
    return true;
}

// The multiplication table of the dihedral group D5.
constexpr std::array<std::array<int, 10>, 10> kVerhoeffMultiply{{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    {1, 2, 3, 4, 0, 6, 7, 8, 9, 5},
    {2, 3, 4, 0, 1, 7, 8, 9, 5, 6},
    {3, 4, 0, 1, 2, 8, 9, 5, 6, 7},
    {4, 0, 1, 2, 3, 9, 5, 6, 7, 8},
    {5, 9, 8, 7, 6, 0, 4, 3, 2, 1},
    {6, 5, 9, 8, 7, 1, 0, 4, 3, 2},
    {7, 6, 5, 9, 8, 2, 1, 0, 4, 3},
    {8, 7, 6, 5, 9, 3, 2, 1, 0, 4},
    {9, 8, 7, 6, 5, 4, 3, 2, 1, 0},
}};

// The permutation applied to a digit by its position from the right, modulo 8.
constexpr std::array<std::array<int, 10>, 8> kVerhoeffPermute{{
    {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
    {1, 5, 7, 6, 2, 8, 3, 0, 9, 4},
    {5, 8, 0, 3, 7, 9, 6, 1, 4, 2},
    {8, 9, 1, 6, 0, 4, 3, 5, 2, 7},
    {9, 4, 5, 3, 1, 2, 6, 8, 7, 0},
    {4, 2, 8, 6, 5, 7, 3, 9, 0, 1},
    {2, 7, 9, 3, 8, 0, 6, 4, 1, 5},
    {7, 0, 4, 6, 9, 1, 3, 2, 5, 8},
}};

} // namespace

bool luhnValid(const QString& digits)
{
    if (!allAsciiDigits(digits)) {
        return false;
    }
    int sum = 0;
    bool doubled = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int digit = digits.at(i).unicode() - u'0';
        if (doubled) {
            digit *= 2;
            if (digit > 9) {
                digit -= 9;
            }
        }
        sum = (sum + digit) % 10;
        doubled = !doubled;
    }
    return sum == 0;
}

bool verhoeffValid(const QString& digits)
{
    if (!allAsciiDigits(digits)) {
        return false;
    }
    int check = 0;
    const qsizetype n = digits.size();
    for (qsizetype i = 0; i < n; ++i) {
        const int digit = digits.at(n - 1 - i).unicode() - u'0';
        check = kVerhoeffMultiply.at(check).at(kVerhoeffPermute.at(i % 8).at(digit));
    }
    return check == 0;
}

} // namespace DesktopContextRedaction
