// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/WordEngineNew.h"

#include "project/ProjectIo.h"
#include "report/OfficeFile.h"

#include <KZip>

#include <QBuffer>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

#include <cmath>

namespace {

// DrawingML sizes are whole EMU, 914400 to the inch, and 914400 / 25.4 gives exactly 36000 to the
// millimetre.
constexpr double kEmuPerMm = 36000.0;
// WordprocessingML page sizes and margins are in twentieths of a point, 1440 to the inch: 210 mm
// comes to 11905.5 and is written as 11906.
constexpr double kTwipsPerMm = 1440.0 / 25.4;

qint64 emu(double mm)
{
    return qint64(std::llround(mm * kEmuPerMm));
}

qint64 twips(double mm)
{
    return qint64(std::llround(mm * kTwipsPerMm));
}

// Picture names end up inside double-quoted attributes, so a quote, an ampersand or an angle
// bracket in a file name would break document.xml unless replaced here.
QByteArray xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped().toUtf8();
}

const char* const kXmlHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// One default entry covers all PNG parts, so the table does not depend on the number of pictures.
// The two overrides are needed because the xml default alone would type these parts as plain
// application/xml.
QByteArray contentTypes()
{
    return QByteArray(kXmlHead)
        + "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
          "<Default Extension=\"rels\" "
          "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
          "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
          "<Default Extension=\"png\" ContentType=\"image/png\"/>"
          "<Override PartName=\"/word/document.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
          "<Override PartName=\"/word/settings.xml\" "
          "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.settings+xml\"/>"
          "</Types>";
}

QByteArray packageRels()
{
    return QByteArray(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
          "<Relationship Id=\"rId1\" "
          "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
          "Target=\"word/document.xml\"/>"
          "</Relationships>";
}

// Picture k (from 1) is relationship "rIdk" and part media/imagek.png; the settings come after.
QByteArray documentRels(int pictures)
{
    // With two pictures the ids are rId1, rId2 and rId3, the last for the settings. The numbers
    // must stay in step with r:embed in pictureParagraph() and with the media names in
    // writePackage().
    QByteArray out = QByteArray(kXmlHead)
        + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (int k = 1; k <= pictures; ++k)
        out += "<Relationship Id=\"rId" + QByteArray::number(k)
            + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
              "Target=\"media/image"
            + QByteArray::number(k) + ".png\"/>";
    out += "<Relationship Id=\"rId" + QByteArray::number(pictures + 1)
        + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/settings\" "
          "Target=\"settings.xml\"/>";
    return out + "</Relationships>";
}

QByteArray settingsXml(const QString& view)
{
    QByteArray out = QByteArray(kXmlHead)
        + "<w:settings xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">";
    // The view is inserted unescaped, which works because setViewType() can only store one of its
    // own fixed names or an empty string. When it is empty the element is left out.
    if (!view.isEmpty())
        out += "<w:view w:val=\"" + view.toUtf8() + "\"/>";
    return out + "</w:settings>";
}

QByteArray pictureParagraph(const WordEngineNew::Picture& p, int k)
{
    // The size is written twice below, as the inline extent and as the shape's own extent; both
    // use these strings so that they cannot differ.
    const QByteArray cx = QByteArray::number(emu(p.dWidthMm));
    const QByteArray cy = QByteArray::number(emu(p.dHeightMm));
    // The same number serves as drawing id, picture id and relationship id, so k has to be the
    // 1-based position of the picture in m_pictures.
    const QByteArray id = QByteArray::number(k);
    const QByteArray name
        = xmlEscaped(p.strName.isEmpty() ? QStringLiteral("image%1.png").arg(k) : p.strName);
    // Spacing 0 and single lines, so that a picture as tall as the page stays on its page; a
    // page break before every picture but the first keeps one picture per page whatever an
    // application rounds.
    QByteArray out = "<w:p><w:pPr>";
    if (k > 1)
        out += "<w:pageBreakBefore/>";
    out += "<w:spacing w:before=\"0\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/></w:pPr>"
           "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
           "<wp:extent cx=\""
        + cx + "\" cy=\"" + cy
        + "\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
          "<wp:docPr id=\""
        + id + "\" name=\"" + name
        + "\"/>"
          "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
          "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
          "<pic:pic><pic:nvPicPr><pic:cNvPr id=\""
        + id + "\" name=\"" + name
        + "\"/><pic:cNvPicPr/></pic:nvPicPr>"
          "<pic:blipFill><a:blip r:embed=\"rId"
        + id
        + "\"/><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
          "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\""
        + cx + "\" cy=\"" + cy
        + "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
          "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    return out;
}

QByteArray sectionProperties(const WordEngineNew::Section& s)
{
    // The section keeps the size of the portrait sheet, and only here are the sides swapped:
    // landscape A4 is written as 16838 by 11906 twips. The margins are not turned with it.
    const bool landscape = s.nOrientation == 1;
    const double w = landscape ? s.dPageHeight : s.dPageWidth;
    const double h = landscape ? s.dPageWidth : s.dPageHeight;
    QByteArray out = "<w:sectPr><w:pgSz w:w=\"" + QByteArray::number(twips(w)) + "\" w:h=\""
        + QByteArray::number(twips(h)) + "\"";
    if (landscape)
        out += " w:orient=\"landscape\"";
    out += "/><w:pgMar w:top=\"" + QByteArray::number(twips(s.dTop)) + "\" w:right=\""
        + QByteArray::number(twips(s.dRight)) + "\" w:bottom=\"" + QByteArray::number(twips(s.dBottom))
        + "\" w:left=\"" + QByteArray::number(twips(s.dLeft))
        + "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/></w:sectPr>";
    return out;
}

} // namespace

WordEngineNew::WordEngineNew(QObject* parent)
    : QObject(parent)
{
}

// Anything not saved by now is dropped; a caller who wants the file must call saveWord() or
// closeWord(true) first.
WordEngineNew::~WordEngineNew()
{
    closeWord(false);
}

// The file name has to be set beforehand, and again after closeWord(), which clears it. Page setup
// and view type are reset here, so their setters belong after this call.
bool WordEngineNew::createNewWord(bool /*visible: there is no application window*/)
{
    if (m_strFileName.isEmpty())
        return false;
    // A document has exactly one section, with index 1 for sectionAt().
    m_sections = {Section()};
    m_pictures.clear();
    m_strViewType.clear();
    m_strError.clear();
    m_bNewFile = true;
    qDebug() << "createNewWord: 创建word文档成功!";
    return true;
}

bool WordEngineNew::closeWord(bool save)
{
    // Saving must come before the clearing below, which empties what saveWord() writes. The error
    // text is not cleared, so lastError() still tells why a save failed.
    const bool ok = !save || saveWord();
    m_sections.clear();
    m_pictures.clear();
    m_bNewFile = false;
    m_strFileName.clear();
    return ok;
}

// Saving changes none of the document's content, so it can be repeated after more pictures are
// added. A document without pictures is saved too, as one empty page.
bool WordEngineNew::saveWord()
{
    if (!m_bNewFile || m_strFileName.isEmpty()) {
        m_strError = tr("没有可保存的文档。");
        return false;
    }
    qDebug() << "保存新文件!" << QDir::toNativeSeparators(m_strFileName);
    // Zipped straight into the draft: the pictures are not held a second time as a package.
    officefile::Draft draft(m_strFileName, m_pIo ? *m_pIo : ProjectIo::system());
    if (!draft.begin(&m_strError))
        return false;
    // Returning before commit() leaves the draft unused, so the target name is touched only once
    // the whole package has been written.
    if (!writePackage(*draft.device())) {
        m_strError = officefile::writeFailedText();
        return false;
    }
    return draft.commit(&m_strError);
}

// Applies to the first section, and does nothing when no document is open. Any value but 1 means
// portrait.
void WordEngineNew::setPageOrientation(int orientation)
{
    if (Section* s = sectionAt(1))
        s->nOrientation = orientation == 1 ? 1 : 0;
}

void WordEngineNew::setViewType(int type)
{
    // Word's view types as the settings part names them; the preview, reading and conflict views
    // are not stored in a document.
    static const char* const kNames[] = {"", "normal", "outline", "print", "", "masterPages", "web", "", ""};
    // The range is tested before the table is indexed. Types inside it can still give an empty
    // name: 3 becomes "print", while 4, 7 and 8 set no view.
    m_strViewType = type >= 1 && type <= 8 ? QString::fromLatin1(kNames[type]) : QString();
}

void WordEngineNew::setPageMargins(int section, double left, double top, double right, double bottom)
{
    // The number is 1-based, and a section that does not exist is ignored without an error.
    Section* s = sectionAt(section);
    if (!s)
        return;
    s->dLeft = left;
    s->dTop = top;
    s->dRight = right;
    s->dBottom = bottom;
}

// The pointer goes into m_sections, so it must not be kept across createNewWord() or closeWord(),
// which replace or clear that vector.
WordEngineNew::Section* WordEngineNew::sectionAt(int i)
{
    return i >= 1 && i <= m_sections.size() ? &m_sections[i - 1] : nullptr;
}

bool WordEngineNew::addPicture(const QString& path)
{
    qDebug() << "insert picpath:" << QDir::toNativeSeparators(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_strError = tr("无法读取图片“%1”。").arg(QDir::toNativeSeparators(path));
        return false;
    }
    // Only the last part of the path is passed on, so the folder does not appear in the document
    // as part of the picture's name.
    return addPictureData(file.readAll(), QFileInfo(path).fileName());
}

bool WordEngineNew::addPictureData(const QByteArray& png, const QString& name)
{
    Picture p;
    double dotsPerMm = 0.0;
    // The document is tested first, so without one the bytes are not examined, and the message
    // below is chosen by the same flag. Nothing has been appended at this point.
    if (!m_bNewFile || !pngGeometry(png, &p.pixels, &dotsPerMm)) {
        m_strError = m_bNewFile ? tr("“%1”不是PNG图片。").arg(name) : tr("没有打开的文档。");
        return false;
    }
    // Zero means that the file states no density per metre. At 96 dpi, about 3.78 dots per
    // millimetre, a picture 794 pixels wide becomes about 210 mm.
    if (dotsPerMm <= 0.0)
        dotsPerMm = 96.0 / 25.4;
    p.png = png;
    // A width of 2480 pixels at 11811 dots per metre gives 2480 / 11.811, about 210 mm, the width
    // of an A4 sheet.
    p.dWidthMm = p.pixels.width() / dotsPerMm;
    p.dHeightMm = p.pixels.height() / dotsPerMm;
    p.strName = name;
    // The order of appending is the page order, and it also fixes each picture's number in the
    // package.
    m_pictures.append(p);
    return true;
}

bool WordEngineNew::pngGeometry(const QByteArray& png, QSize* pixels, double* dotsPerMm)
{
    static const char kSignature[] = "\x89PNG\r\n\x1a\n";
    // 33 bytes are the 8 of the signature plus a complete IHDR chunk: length 4, type 4, data 13,
    // CRC 4. This also covers the fixed offsets read below.
    if (png.size() < 33 || !png.startsWith(QByteArray(kSignature, 8)))
        return false;
    // PNG numbers are big-endian. There is no bounds check in here, so each use must first make
    // sure that four bytes follow the offset.
    const auto u32 = [&](int at) { return qFromBigEndian<quint32>(png.constData() + at); };
    if (png.mid(12, 4) != "IHDR")
        return false;
    // The IHDR data starts at 8 + 8 = 16, with the width first and the height four bytes later.
    const quint32 w = u32(16), h = u32(20);
    // Larger values would not fit the int of QSize, and a zero side would give a picture without
    // extent.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff)
        return false;
    *pixels = QSize(int(w), int(h));
    *dotsPerMm = 0.0;
    // pHYs comes before the image data; walk the chunks up to IDAT.
    for (qint64 at = 8; at + 12 <= png.size();) {
        const quint32 length = u32(int(at));
        const QByteArray type = png.mid(int(at + 4), 4);
        // A length that runs past the end stops the walk as IDAT does. The size is known by then,
        // so the result stays true with whatever density was found.
        if (type == "IDAT" || qint64(length) > png.size() - at - 12)
            break;
        // The chunk data starts at at + 8 and holds two densities of four bytes, then the unit at
        // at + 16. With another unit the density stays 0 and the caller falls back to 96 dpi.
        if (type == "pHYs" && length >= 9 && png.at(int(at + 16)) == 1) // unit: metre
            *dotsPerMm = u32(int(at + 8)) / 1000.0;
        // Twelve bytes are length, type and CRC. From 8, an IHDR of 13 data bytes leads to the
        // next chunk at 33.
        at += 12 + qint64(length);
    }
    return true;
}

QByteArray WordEngineNew::documentXml() const
{
    QByteArray body;
    for (int k = 0; k < m_pictures.size(); ++k)
        body += pictureParagraph(m_pictures[k], k + 1);
    // Without pictures the body still gets one paragraph, so there is a place for the cursor.
    if (m_pictures.isEmpty())
        body += "<w:p/>";
    // The section properties must be the last child of the body. The default section lets this
    // work even when no document was created.
    body += sectionProperties(m_sections.isEmpty() ? Section() : m_sections.first());
    // The prefixes used by the picture fragments are declared only on this root element; a
    // fragment with a new prefix needs its namespace added here.
    return QByteArray(kXmlHead)
        + "<w:document xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
          "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
          "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
          "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
          "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
          "<w:body>"
        + body + "</w:body></w:document>";
}

QByteArray WordEngineNew::packageBytes() const
{
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    // An empty array stands for failure, since a written package is never empty.
    return writePackage(buffer) ? buffer.data() : QByteArray();
}

bool WordEngineNew::writePackage(QIODevice& device) const
{
    KZip zip(&device);
    if (!zip.open(QIODevice::WriteOnly))
        return false;
    zip.setExtraField(KZip::NoExtraField);
    // The setting applies to the entries written after it, so the XML parts must be written before
    // it is switched off for the pictures.
    zip.setCompression(KZip::DeflateCompression);
    bool ok = zip.writeFile(QStringLiteral("[Content_Types].xml"), contentTypes())
        && zip.writeFile(QStringLiteral("_rels/.rels"), packageRels())
        && zip.writeFile(QStringLiteral("word/document.xml"), documentXml())
        && zip.writeFile(QStringLiteral("word/settings.xml"), settingsXml(m_strViewType))
        && zip.writeFile(QStringLiteral("word/_rels/document.xml.rels"), documentRels(m_pictures.size()));
    // PNG data is deflated already: deflating it again costs time and saves nothing.
    zip.setCompression(KZip::NoCompression);
    for (int k = 0; ok && k < m_pictures.size(); ++k)
        ok = zip.writeFile(QStringLiteral("word/media/image%1.png").arg(k + 1), m_pictures[k].png);
    // close() stands first so that it runs even after a failed write. It writes the central
    // directory, without which the archive cannot be read, so its own failure counts as well.
    return zip.close() && ok;
}
