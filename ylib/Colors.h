// The colours the widgets and the programs built on them share. Constants, except greyCol, which is
// read once when the program starts, before any thread but main runs.
#ifndef YLIB_COLORS_H
#define YLIB_COLORS_H

#include <GraphicsDefs.h>
#include <InterfaceDefs.h>

// Status colours: working or waiting, success, error; and the accent of prompts and hovers.
inline constexpr rgb_color yelCol = {255, 203, 0, 255};
inline constexpr rgb_color greenCol = {0, 160, 0, 255};
inline constexpr rgb_color redCol = {220, 0, 70, 255};
inline constexpr rgb_color blueCol = {0, 90, 130, 255};

inline constexpr rgb_color whiteCol = {255, 255, 255, 255};
inline constexpr rgb_color lightGreyCol = {235, 235, 235, 255};
inline constexpr rgb_color greyColShade = {220, 220, 220, 255};
inline constexpr rgb_color greyDawn = {205, 205, 205, 255};
inline constexpr rgb_color greyShadow = {180, 180, 180, 255};
inline constexpr rgb_color veryDarkGrey = {96, 96, 96, 255};
inline constexpr rgb_color blackCol = {0, 0, 0, 255};

// The panel background as the platform gives it at start-up.
inline const rgb_color greyCol = ui_color(B_PANEL_BACKGROUND_COLOR);

#endif
