#pragma once

// PDF files for the viewer's tests: a two-page document drawn with QPdfWriter, one that asks
// for a password, damaged ones, and one of very many pages.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QPainter>
#include <QPdfWriter>

#include <vector>

namespace quorel::test {

/// The fill of the fixture's blocks, looked for in its rendered pages.
inline const QColor kFixtureBlue(0x15, 0x6F, 0xF5);

/// Two A5 pages, each with a title and a large blue block (text needs a GUI application).
inline QByteArray fixturePdf()
{
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  QPdfWriter writer(&buffer);
  writer.setTitle(QStringLiteral("Fixture"));
  writer.setPageSize(QPageSize(QPageSize::A5));
  writer.setResolution(72);
  QPainter painter(&writer);
  for (int page = 0; page < 2; ++page) {
    if (page > 0)
      writer.newPage();
    QFont font = painter.font();
    font.setPixelSize(22);
    painter.setFont(font);
    painter.drawText(QPointF(40, 60), page == 0 ? QStringLiteral("Quarterly report")
                                                : QStringLiteral("Second page"));
    painter.fillRect(QRect(40, 100, 300, 200), kFixtureBlue);
    painter.fillRect(QRect(40, 320, 120, 160), QColor(0xF5, 0x9E, 0x0B));
  }
  painter.end();
  return bytes;
}

/// A PDF under the standard security handler whose empty user password does not open it: a
/// reader asks for a password.
inline QByteArray passwordPdf()
{
  QByteArray pdf("%PDF-1.4\n");
  QList<qsizetype> offsets;
  const auto object = [&](const QByteArray& body) {
    offsets << pdf.size();
    pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + body + "\nendobj\n";
  };
  const QByteArray o = QByteArray(32, '\x5A').toHex();
  const QByteArray u = QByteArray(32, '\x3C').toHex();
  object("<< /Type /Catalog /Pages 2 0 R >>");
  object("<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
  object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  object("<< /Filter /Standard /V 1 /R 2 /O <" + o + "> /U <" + u + "> /P -44 >>");
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
  for (qsizetype at : offsets)
    pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
  const QByteArray id = QByteArray(16, '\x11').toHex();
  pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1) +
         " /Root 1 0 R /Encrypt 4 0 R /ID [<" + id + "> <" + id + ">] >>\nstartxref\n" +
         QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

/// A file that starts like a PDF and then is not one.
inline QByteArray corruptPdf()
{
  return QByteArray("%PDF-1.4\n") + QByteArray(4096, '\x07') + "\n%%EOF\n";
}

/// A PDF of `pages` empty pages, 200 × 200 points but for every tenth, which is 200 × 300; all
/// children of one page tree node. With `damaged` every offset of its cross-reference table is
/// 7 bytes off (a reader rebuilds the table by reading the whole file).
inline QByteArray manyPagesPdf(int pages, bool damaged = false)
{
  QByteArray pdf("%PDF-1.4\n");
  std::vector<qsizetype> offsets;
  offsets.reserve(size_t(pages) + 2);
  const auto object = [&](const QByteArray& body) {
    offsets.push_back(pdf.size());
    pdf += QByteArray::number(qsizetype(offsets.size())) + " 0 obj\n" + body + "\nendobj\n";
  };
  object("<< /Type /Catalog /Pages 2 0 R >>");
  QByteArray kids;
  kids.reserve(qsizetype(pages) * 10);
  for (int i = 0; i < pages; ++i)
    kids += QByteArray::number(i + 3) + " 0 R ";
  object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages) + " >>");
  for (int i = 0; i < pages; ++i)
    object(i % 10 == 9 ? "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 300] >>"
                       : "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>");
  const qsizetype xref = pdf.size();
  pdf += "xref\n0 " + QByteArray::number(qsizetype(offsets.size()) + 1) + "\n0000000000 65535 f \n";
  for (const qsizetype at : offsets)
    pdf += QByteArray::number(at + (damaged ? 7 : 0)).rightJustified(10, '0') + " 00000 n \n";
  pdf += "trailer\n<< /Size " + QByteArray::number(qsizetype(offsets.size()) + 1) +
         " /Root 1 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return pdf;
}

} // namespace quorel::test
