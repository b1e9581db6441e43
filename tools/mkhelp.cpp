// mkhelp: lays out the help document (HTML) and writes it as the PDF that ships beside the
// program as "pomoc.pdf". Run by the build, headless (QT_QPA_PLATFORM=offscreen).
// Usage: mkhelp <pomoc.html> <pomoc.pdf>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextDocument>
#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mkhelp <source.html> <output.pdf>\n");
        return 2;
    }
    QFile in(args.at(1));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "mkhelp: cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString html = QString::fromUtf8(in.readAll());

    QTextDocument doc;
    doc.setDefaultFont(QFont(u"Arial"_s, 10));
    doc.setHtml(html);

    // Written to a temporary file first, so a failed run leaves no half-written document.
    QSaveFile out(args.at(2));
    if (!out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "mkhelp: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    {
        QPdfWriter pdf(&out);
        pdf.setCreator(u"Gravello ZQ"_s);
        pdf.setTitle(doc.metaInformation(QTextDocument::DocumentTitle));
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                      QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        // print() pages the document with 2 cm margins and numbers the pages at the bottom.
        doc.print(&pdf);
    }
    if (!out.commit()) {
        std::fprintf(stderr, "mkhelp: cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}
