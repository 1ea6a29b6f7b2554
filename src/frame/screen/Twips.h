#pragma once

#include <QtGlobal>

// Window measures are designed in twips: 15 twips make one pixel at a scale of 100 %.
namespace Twips
{

constexpr double PerPixel = 15.0;

constexpr int Px(double twips)
{
    return int(twips >= 0 ? twips / PerPixel + 0.5 : twips / PerPixel - 0.5);
}

constexpr double DaPx(double pixel)
{
    return pixel * PerPixel;
}

} // namespace Twips
