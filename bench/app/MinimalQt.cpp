// The floor the note's start-up is compared with: a Qt Widgets program that
// shows one frameless window and nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QWidget fenetre;
    fenetre.setWindowFlags(Qt::FramelessWindowHint);
    fenetre.resize(330, 470);
    fenetre.show();
    return QApplication::exec();
}
