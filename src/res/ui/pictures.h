// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPixmap>

// The program's pictures, drawn as SVG and compiled in under ":/res".

// Icon ids of the page list and the application.
namespace picture_ids {
inline constexpr int kApp = 128;
inline constexpr int kPageTransactions = 132;
inline constexpr int kPageAccounts = 133;
inline constexpr int kPageCurrencies = 134;
inline constexpr int kPageStatistics = 135;
}  // namespace picture_ids

// Pictures of the account tree and pickers, each 16 x 16.
namespace account_pictures {
inline constexpr int kClosedFolder = 0;
inline constexpr int kOpenFolder = 1;
inline constexpr int kLeaf = 2;
inline constexpr int kCount = 3;
}  // namespace account_pictures

// Returns the application icon (a cash register), drawn at any size and scale.
QIcon AppIcon();

// Returns the page icon 132 to 135, drawn at any size and scale; a null icon
// for any other id.
QIcon PageIcon(int id);

// Returns the 16 x 16 picture of an account: 0 closed folder, 1 open folder,
// 2 leaf; a null pixmap for any other index. It holds 16 x `devicePixelRatio`
// pixels a side (by default the application's highest screen density), so it
// stays sharp on a high-density screen.
QPixmap AccountPicture(int index, qreal devicePixelRatio = 0);

// Returns a compiled-in picture (":/res/NAME.svg") drawn at size x size
// device-independent pixels for a screen of `devicePixelRatio`; a null pixmap
// when there is no such picture.
QPixmap RenderPicture(const QString& name, int size, qreal devicePixelRatio = 1.0);
