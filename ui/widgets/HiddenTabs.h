#pragma once
// Hidden tabs stay out of reach. Qt's tab bar steps onto any enabled tab
// with the arrow keys, Ctrl+Tab and the wheel, shown or not, and its screen
// reader interface lists hidden tabs and reads disabled ones as usable.

class QTabWidget;
class QWidget;

// Registers, for every QTabBar, an interface that lists only the shown tabs,
// each with whether it can be chosen. Call once a QApplication exists, before
// anything asks for a tab bar's interface; safe to call again.
void InstallTabBarAccessible();

// The keys and the wheel of the tab widget and its bar skip hidden tabs.
void SkipHiddenTabs(QTabWidget *tabs);

// While `page` is in front the tab widget asks only it for room: on a small
// screen the window then scrolls that page only as far as it needs, not as
// far as the widest page. Other pages keep the room of the widest, as their
// fixed parts are laid out for it. Call once every page is added.
void SizeToPageInFront(QTabWidget *tabs, QWidget *page);
