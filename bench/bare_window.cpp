// The floor for the start-up figure: a plain main window, shown and closed
// the way the program closes when ORVESSA_EXIT_AFTER_START is set.
#include <QApplication>
#include <QMainWindow>
#include <QTimer>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.resize(974, 547);
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    return app.exec();
}
