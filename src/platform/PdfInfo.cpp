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
#include <iterator>

namespace varelo {

namespace {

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
    for (QPDFObjectHandle& object : pdf.getAllObjects())
        object.getTypeCode();  // parses it
    if (pdf.anyWarnings()) {
        const std::vector<QPDFExc> warnings = pdf.getWarnings();
        throw std::runtime_error(warnings.empty() ? name + ": damaged" : warnings.front().what());
    }
}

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
        if (pdf.anyWarnings()) throw std::runtime_error(pdf.getWarnings().front().what());
        entry.readable = true;
    } catch (const std::exception& e) {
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

bool AddPdfInfoEntry(const std::string& path, std::string_view key, std::string_view value,
                     std::string* error) {
    std::string problem;
    const std::optional<std::string> bytes = ReadFile(path, problem);
    std::shared_ptr<Buffer> written;
    if (bytes) {
        try {
            QPDF pdf;
            Open(pdf, *bytes, path);
            QPDFObjectHandle trailer = pdf.getTrailer();
            QPDFObjectHandle info = trailer.getKey("/Info");
            if (!info.isDictionary()) {
                info = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
                trailer.replaceKey("/Info", info);
            }
            info.replaceKey(InfoKey(key), QPDFObjectHandle::newString(std::string(value)));
            QPDFWriter writer(pdf);
            writer.setOutputMemory();
            writer.setStreamDataMode(qpdf_s_preserve);  // the pages as they were drawn
            writer.setDeterministicID(true);
            writer.write();
            written = writer.getBufferSharedPointer();
        } catch (const std::exception& e) {
            problem = e.what();
        }
    }
    if (written) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(written->getBuffer()),
                  std::streamsize(written->getSize()));
        out.close();
        if (!out.fail()) return true;
        problem = path + ": cannot be written";
    }
    if (error) *error = problem;
    return false;
}

}  // namespace varelo
