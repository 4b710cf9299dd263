#pragma once
// The one rounding rule of the program: halves go towards plus infinity (2.5 -> 3,
// -2.5 -> -2). std::round sends halves away from zero, which is not the rule.

// x rounded to `decimals` places: multiply by 10^decimals, round halves up, divide back.
double roundHalfUp(double x, int decimals = 0);
