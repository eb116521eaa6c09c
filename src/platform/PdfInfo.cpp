/*
 * Reads and changes a PDF's document information dictionary and its outline through qpdf. Each
 * path loads the whole file into memory and opens it with Open, which turns repair off and makes
 * every object parse, so any damage ends in an exception. ReadPdfInfoEntry catches that exception
 * into a PdfInfoEntry. The writers pass an edit to RewritePdf, which writes the changed document
 * to memory first and only then opens the file, so an edit that throws leaves the file untouched.
 */
#include "platform/PdfInfo.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFExc.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>

namespace varelo {

namespace {

// Returns the whole file as bytes. A failed open reports the system's text for errno; a failed
// read reports a fixed message.
std::optional<std::string> ReadFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": " + std::strerror(errno);
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        error = path + ": cannot be read";
        return std::nullopt;
    }
    return bytes;
}

// Opens the PDF in bytes, which must outlive pdf. Nothing is repaired, and every object must
// parse: a file the reader would have to guess at is refused as damaged. Throws qpdf's
// exceptions.
void Open(QPDF& pdf, std::string_view bytes, const std::string& name) {
    pdf.setSuppressWarnings(true);
    pdf.setAttemptRecovery(false);
    pdf.processMemoryFile(name.c_str(), bytes.data(), bytes.size());
    // Asking each object's type makes it parse, so damage shows up here as warnings before
    // anything is read or written.
    for (QPDFObjectHandle& object : pdf.getAllObjects())
        object.getTypeCode();  // parses it
    if (pdf.anyWarnings()) {
        const std::vector<QPDFExc> warnings = pdf.getWarnings();
        // The first warning's text names the damage; the fixed text is used when no warning is
        // stored.
        throw std::runtime_error(warnings.empty() ? name + ": damaged" : warnings.front().what());
    }
}

// Info keys are PDF names, so "Title" becomes "/Title".
std::string InfoKey(std::string_view key) {
    return "/" + std::string(key);
}

}  // namespace

PdfInfoEntry ReadPdfInfoEntry(std::string_view bytes, std::string_view key,
                              const std::string& name) {
    PdfInfoEntry entry;
    try {
        QPDF pdf;
        Open(pdf, bytes, name);
        QPDFObjectHandle info = pdf.getTrailer().getKey("/Info");
        if (info.isDictionary()) {
            QPDFObjectHandle value = info.getKey(InfoKey(key));
            if (value.isString()) entry.value = value.getStringValue();
        }
        // Reading the entry can raise warnings of its own, and those also make the file
        // unreadable.
        if (pdf.anyWarnings()) throw std::runtime_error(pdf.getWarnings().front().what());
        entry.readable = true;
    } catch (const std::exception& e) {
        // Resets the entry so a failed read never carries a value or a readable flag along with
        // its problem.
        entry = PdfInfoEntry();
        entry.problem = e.what();
    }
    return entry;
}

PdfInfoEntry ReadPdfInfoEntry(const std::string& path, std::string_view key) {
    std::string error;
    const std::optional<std::string> bytes = ReadFile(path, error);
    if (!bytes) {
        PdfInfoEntry entry;
        entry.problem = error;
        return entry;
    }
    return ReadPdfInfoEntry(*bytes, key, path);
}

namespace {

// Reads the PDF at path, lets edit change it and writes it back in place, its page streams as
// they were; false (the file as it was) when it is no readable PDF or cannot be written.
bool RewritePdf(const std::string& path, const std::function<void(QPDF&)>& edit,
                std::string* error) {
    std::string problem;
    const std::optional<std::string> bytes = ReadFile(path, problem);
    std::shared_ptr<Buffer> written;
    if (bytes) {
        try {
            QPDF pdf;
            Open(pdf, *bytes, path);
            edit(pdf);
            QPDFWriter writer(pdf);
            writer.setOutputMemory();
            writer.setStreamDataMode(qpdf_s_preserve);  // the pages as they were drawn
            // A deterministic /ID makes the same input and the same edit give the same output
            // bytes.
            writer.setDeterministicID(true);
            writer.write();
            written = writer.getBufferSharedPointer();
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    // The file is opened for writing only once the new bytes are complete.
    if (written) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(written->getBuffer()),
                  std::streamsize(written->getSize()));
        out.close();
        if (!out.fail()) return true;
        problem = path + ": cannot be written";
    }
    // error may be null, as the header's defaults allow.
    if (error) *error = problem;
    return false;
}

QPDFObjectHandle InfoDictionary(QPDF& pdf) {
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle info = trailer.getKey("/Info");
    if (!info.isDictionary()) {
        // A file without an Info dictionary gets a new indirect one, linked from the trailer.
        info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", info);
    }
    return info;
}

// The outline's items, chained as siblings under root, each jumping to the top of its page.
void WriteOutline(QPDF& pdf, const std::vector<PdfOutlineItem>& items) {
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    QPDFObjectHandle root = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    root.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    std::vector<QPDFObjectHandle> nodes;
    for (const PdfOutlineItem& item : items) {
        // Pages count from 0: in a three-page file, page 3 throws, and the rewrite returns false
        // without writing.
        if (item.page < 0 || size_t(item.page) >= pages.size())
            throw std::runtime_error("an outline item names a page the file does not have");
        QPDFObjectHandle node = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        node.replaceKey("/Title", QPDFObjectHandle::newUnicodeString(item.title));
        node.replaceKey("/Parent", root);
        // The destination array is parsed with a null placeholder, and the page object is then put
        // in slot 0.
        node.replaceKey("/Dest", QPDFObjectHandle::parse("[null /Fit]"));
        node.getKey("/Dest").setArrayItem(0, pages[size_t(item.page)]);
        // Each new node links back to the previous one, and the previous one links forward to it,
        // making a doubly linked chain of siblings.
        if (!nodes.empty()) {
            node.replaceKey("/Prev", nodes.back());
            nodes.back().replaceKey("/Next", node);
        }
        nodes.push_back(node);
    }
    if (!nodes.empty()) {
        root.replaceKey("/First", nodes.front());
        root.replaceKey("/Last", nodes.back());
    }
    // /Count holds the number of items. An empty list writes an outline with Count 0 and no First
    // or Last.
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(int64_t(nodes.size())));
    pdf.getRoot().replaceKey("/Outlines", root);
    pdf.getRoot().replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

}  // namespace

bool AddPdfInfoEntry(const std::string& path, std::string_view key, std::string_view value,
                     std::string* error) {
    return RewritePdf(
        path,
        [&](QPDF& pdf) {
            // newString stores the bytes of value unchanged, unlike AddPdfInfoEntries, which
            // encodes them as text.
            InfoDictionary(pdf).replaceKey(InfoKey(key),
                                           QPDFObjectHandle::newString(std::string(value)));
        },
        error);
}

bool AddPdfInfoEntries(const std::string& path,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       std::string* error) {
    return RewritePdf(
        path,
        [&](QPDF& pdf) {
            QPDFObjectHandle info = InfoDictionary(pdf);
            for (const auto& [key, value] : entries)
                info.replaceKey(InfoKey(key), QPDFObjectHandle::newUnicodeString(value));
        },
        error);
}

bool AddPdfOutline(const std::string& path, const std::vector<PdfOutlineItem>& items,
                   std::string* error) {
    return RewritePdf(
        path, [&](QPDF& pdf) { WriteOutline(pdf, items); }, error);
}

}  // namespace varelo
