// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QObject>
#include <QSize>
#include <QString>
#include <QVector>

class ProjectIo;
class QIODevice;

// A word-processing document of our own, written by saveWord() as an Office Open XML package
// (.docx) that the common office suites open: the page setup of its sections and the inline
// pictures that follow each other after the end of the content, one paragraph each.
//
// The package holds exactly these parts:
//   [Content_Types].xml          png/rels defaults, overrides for document.xml and settings.xml
//   _rels/.rels                  the office document relationship
//   word/document.xml            one paragraph per picture, then the body's w:sectPr (page size
//                                and margins); LibreOffice falls back to US Letter without it
//   word/settings.xml            the view type
//   word/_rels/document.xml.rels one image relationship per picture (without it LibreOffice
//                                silently drops the picture), and the settings
//   word/media/imageN.png        the PNG bytes as they came, stored without compressing them again
//
// A name ending in ".doc" gets the same content: no program of ours writes the old binary format,
// and the office applications do the same when no format is asked for.
class WordEngineNew : public QObject {
    Q_OBJECT
public:
    // Page setup of one section, in millimetres. A new document starts as Word's blank one: A4
    // portrait with 25.4 mm top and bottom, 31.8 mm left and right.
    struct Section {
        int nOrientation = 0; // 0 portrait, 1 landscape
        double dPageWidth = 210.0; // of the portrait sheet
        double dPageHeight = 297.0;
        double dLeft = 31.8;
        double dTop = 25.4;
        double dRight = 31.8;
        double dBottom = 25.4;
    };

    // One inline picture: the PNG bytes and its natural size (pixels over the file's density; 96
    // dpi when the file states none, as the office applications take it).
    struct Picture {
        QByteArray png;
        QSize pixels;
        double dWidthMm = 0.0;
        double dHeightMm = 0.0;
        QString strName; // the file name it came from, shown as the picture's name
    };

    explicit WordEngineNew(QObject* parent = nullptr);
    ~WordEngineNew() override;

    void setFileName(const QString& name) { m_strFileName = name; }
    QString fileName() const { return m_strFileName; }

    // A new empty document: false without a file name.
    bool createNewWord(bool visible);
    // With save, saveWord() first; then forgets the document and the file name. Returns false when
    // the save was asked for and failed.
    bool closeWord(bool save);
    // Writes the package under the file name through a draft (OfficeFile.h): zipped into a private
    // file beside it, every write checked, synced, then renamed over the name, so that a failed
    // save leaves whatever stood there before and no stray file. False with lastError() when there
    // is nothing to save or any step fails.
    bool saveWord();

    void setPageOrientation(int orientation);
    void setViewType(int type); // 1..8 as Word numbers them; others set no view
    void setPageMargins(int section, double left, double top, double right, double bottom);
    static float mmToPoints(float mm) { return mm * 72.0f / 25.4f; }
    // 1-based, as Word counts; null when there is no such section.
    Section* sectionAt(int i);
    void moveToDocEnd() { } // pictures always go after the end of the content

    // Inserts the PNG file as an inline picture after the end of the content. False (and nothing
    // inserted) when the file cannot be read or is not a PNG.
    bool addPicture(const QString& path);
    // The same from bytes in memory.
    bool addPictureData(const QByteArray& png, const QString& name);

    int pictureCount() const { return m_pictures.size(); }
    const Picture& picture(int i) const { return m_pictures.at(i); }
    QString viewTypeName() const { return m_strViewType; }
    QString lastError() const { return m_strError; }
    bool hasDocument() const { return m_bNewFile; }

    // The parts of the package, as saveWord() writes them (for the tests and the benchmark).
    QByteArray documentXml() const;
    QByteArray packageBytes() const;
    // The package into a seekable device opened for writing; false when a write fails.
    bool writePackage(QIODevice& device) const;

    // Where saveWord() writes; the tests hand in a disk that fails.
    void setIo(ProjectIo* io) { m_pIo = io; }

    // Size and density of a PNG from its IHDR and pHYs chunks: false when the bytes are not a PNG.
    static bool pngGeometry(const QByteArray& png, QSize* pixels, double* dotsPerMm);

private:
    QString m_strFileName;
    bool m_bNewFile = false;
    QVector<Section> m_sections;
    QVector<Picture> m_pictures;
    QString m_strViewType;
    QString m_strError;
    ProjectIo* m_pIo = nullptr;
};
