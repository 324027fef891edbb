/*
 * Makes empty widgets named by index, such as page2.
 */
#include "app/ui/main_pages.h"

QWidget* CPlaceholderPages::CreatePage(int index, QWidget* parent) {
  auto* page = new QWidget(parent);
  page->setObjectName(QStringLiteral("page%1").arg(index));
  return page;
}
