// The graphics unit: points and rectangles, colours, fonts, pens and brushes,
// the recording canvas with the deterministic text measure, bitmaps, icons
// and pictures.
#pragma once

#include "platform/pantil/graphics_canvas.h"
#include "platform/pantil/graphics_colors.h"
#include "platform/pantil/graphics_fonts.h"
#include "platform/pantil/graphics_geometry.h"
#include "platform/pantil/graphics_images.h"
