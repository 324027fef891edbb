// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/ui/pictures.h"

#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QImage>

#include "res/ui/fonts.h"

namespace {

// Share of pixels that are drawn (not transparent): a picture that failed to
// load or render is empty, one drawn off its canvas is nearly empty.
double DrawnShare(const QPixmap& pixmap) {
  const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
  int drawn = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
  return image.isNull() ? 0.0 : static_cast<double>(drawn) / (image.width() * image.height());
}

TEST(PicturesTest, EveryPictureIsDrawnAtTheSizesInUse) {
  const struct {
    const char* name;
    QIcon icon;
  } icons[] = {{"application", AppIcon()},      {"132", PageIcon(132)}, {"133", PageIcon(133)},
               {"134", PageIcon(134)},          {"135", PageIcon(135)}};
  for (const auto& entry : icons) {
    for (const int size : {16, 32}) {
      SCOPED_TRACE(testing::Message() << entry.name << " at " << size);
      const QPixmap pixmap = entry.icon.pixmap(size, size);
      ASSERT_EQ(pixmap.size(), QSize(size, size));
      EXPECT_GT(DrawnShare(pixmap), 0.3);
    }
  }
  for (int index = 0; index < account_pictures::kCount; ++index) {
    SCOPED_TRACE(testing::Message() << "account picture " << index);
    const QPixmap pixmap = AccountPicture(index);
    ASSERT_EQ(pixmap.size(), QSize(16, 16));
    EXPECT_GT(DrawnShare(pixmap), 0.25);
  }
}

// On a screen of density 2 every picture is drawn from its SVG at twice the
// pixels, not enlarged from the small one, and a disabled icon is still greyed.
TEST(PicturesTest, HighDensityScreensGetPicturesDrawnAtTheirPixels) {
  const struct {
    const char* name;
    QIcon icon;
    const char* picture;
  } icons[] = {{"application", AppIcon(), "icon128"}, {"132", PageIcon(132), "icon132"},
               {"135", PageIcon(135), "icon135"}};
  for (const auto& entry : icons) {
    for (const int size : {16, 32}) {
      SCOPED_TRACE(testing::Message() << entry.name << " at " << size);
      const QPixmap sharp = entry.icon.pixmap(QSize(size, size), 2.0);
      ASSERT_EQ(sharp.size(), QSize(2 * size, 2 * size));
      EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(size, size));
      EXPECT_EQ(sharp.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied),
                RenderPicture(entry.picture, 2 * size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
      EXPECT_NE(entry.icon.pixmap(QSize(size, size), 2.0, QIcon::Disabled).toImage(), sharp.toImage());
    }
  }
  for (int index = 0; index < account_pictures::kCount; ++index) {
    SCOPED_TRACE(testing::Message() << "account picture " << index);
    const QPixmap sharp = AccountPicture(index, 2.0);
    ASSERT_EQ(sharp.size(), QSize(32, 32));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(16, 16));
    EXPECT_GT(DrawnShare(sharp), 0.25);
  }
}

TEST(PicturesTest, UnknownNumbersGiveNothing) {
  for (const int id : {128, 131, 136, 0, -1}) EXPECT_TRUE(PageIcon(id).isNull()) << id;
  for (const int index : {-1, 3, 129}) EXPECT_TRUE(AccountPicture(index).isNull()) << index;
  EXPECT_TRUE(RenderPicture("icon999", 16).isNull());
  // The open and the closed folder must not be the same picture.
  EXPECT_NE(AccountPicture(account_pictures::kOpenFolder).toImage(),
            AccountPicture(account_pictures::kClosedFolder).toImage());
}

TEST(FontsTest, PreferredFamilyWhenInstalledElseTheFirstInstalledFallback) {
  const QStringList installed = QFontDatabase::families();
  ASSERT_FALSE(installed.isEmpty());
  const QString present = installed.front();
  const QString absent = "No Such Family 4711";
  const struct {
    QString preferred;
    QStringList fallbacks;
    QString expected;
  } cases[] = {
      {present, {}, present},
      {absent, {absent + " 2", present}, present},
      {absent, {}, QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.preferred.toStdString());
    EXPECT_EQ(InstalledFamily(c.preferred, c.fallbacks), c.expected);
  }
  // Whatever is installed, the dialogs and headers get a usable face.
  EXPECT_TRUE(QFontDatabase::hasFamily(DialogFont().family()) || DialogFont().family() ==
              QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
  EXPECT_TRUE(HeaderFont().bold());
}

}  // namespace
