// The floor of a theory page: a bare Qt WebEngine view showing a small page. Prints
// "loaded" on standard output once the page has loaded.
#include <QApplication>
#include <QWebEngineView>

#include <cstdio>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWebEngineView view;
    view.resize(390, 844);
    QObject::connect(&view, &QWebEngineView::loadFinished, [](bool ok) {
        std::printf(ok ? "loaded\n" : "failed\n");
        std::fflush(stdout);
    });
    view.setHtml(QStringLiteral("<html><body><h2>Present simple</h2>"
                                "<p>She works in a bank.</p></body></html>"));
    view.show();
    return app.exec();
}
