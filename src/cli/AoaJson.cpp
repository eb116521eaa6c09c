#include "cli/AoaJson.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>

#include "platform/Json.h"
#include "timeplot/AoaDefinition/AOARootObj.h"

namespace varelo {

namespace {

// JSON has no NaN or infinity: such a float goes as its bits, "0x7FC00000", so it comes back.
Json Float(float value) {
    if (std::isfinite(value)) return value;
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "0x%08" PRIX32, bits);
    return text;
}

Json Channel(const CAOAChannelInfo& c) {
    return {{"phase", c.Phase},
            {"quantity", c.Quantity},
            {"frequencyMeasurement", c.FreqMeasurement},
            {"frequencyOrOrder", Float(c.FreqOrOrder)},
            {"principle", c.MeasPrinciple},
            {"beginType", c.BeginType},
            {"beginValue", Float(c.BeginValue)},
            {"endType", c.EndType},
            {"endValue", Float(c.EndValue)},
            {"rounding", c.Rounding}};
}

// Reads the fields of one JSON object, naming the place of any problem.
class Fields {
public:
    Fields(const Json& value, std::string place, std::string& problem)
        : value_(value), place_(std::move(place)), problem_(problem) {
        if (!value.is_object()) Fail("is not an object");
    }

    bool Ok() const { return ok_; }
    // A part inside failed and has said why.
    void Abort() { ok_ = false; }
    bool Fail(const std::string& what) {
        if (ok_) problem_ = place_ + " " + what;
        ok_ = false;
        return false;
    }
    // Every member must be one of the names.
    void Only(std::initializer_list<std::string_view> names) {
        if (!ok_) return;
        for (const auto& [key, value] : value_.items()) {
            bool known = false;
            for (std::string_view name : names)
                known = known || key == name;
            if (!known) Fail("has an unknown field \"" + key + "\"");
        }
    }
    const Json* Get(std::string_view name) {
        if (!ok_) return nullptr;
        const auto found = value_.find(name);
        if (found == value_.end()) {
            Fail("lacks \"" + std::string(name) + "\"");
            return nullptr;
        }
        return &*found;
    }
    template <typename T>
    void Int(std::string_view name, T& target) {
        const Json* v = Get(name);
        if (!v) return;
        // 12, -3 and 1e2 are whole numbers; 1.5, a text or a value beyond T is not.
        const double n = v->is_number() ? v->get<double>() : 0;
        if (!v->is_number() || n != std::trunc(n) || n < double(std::numeric_limits<T>::min()) ||
            n > double(std::numeric_limits<T>::max())) {
            Fail("has \"" + std::string(name) + "\" out of its range");
            return;
        }
        target = T(n);
    }
    void Text(std::string_view name, std::string& target) {
        const Json* v = Get(name);
        if (!v) return;
        if (!v->is_string()) {
            Fail("has \"" + std::string(name) + "\" not as a string");
            return;
        }
        target = v->get<std::string>();
    }
    void Float(std::string_view name, float& target) {
        const Json* v = Get(name);
        if (!v) return;
        if (v->is_number() &&
            std::abs(v->get<double>()) <= double(std::numeric_limits<float>::max())) {
            target = v->get<float>();
            return;
        }
        uint32_t bits = 0;
        int used = 0;
        const std::string* text = v->get_ptr<const std::string*>();
        if (text && text->size() == 10 &&
            std::sscanf(text->c_str(), "0x%8" SCNx32 "%n", &bits, &used) == 1 && used == 10) {
            std::memcpy(&target, &bits, sizeof target);
            return;
        }
        Fail("has \"" + std::string(name) + "\" not as a float");
    }
    // Each element of an array member, with its place.
    void Each(std::string_view name,
              const std::function<void(const Json&, const std::string&)>& each) {
        const Json* v = Get(name);
        if (!v) return;
        if (!v->is_array()) {
            Fail("has \"" + std::string(name) + "\" not as an array");
            return;
        }
        for (size_t i = 0; i < v->size() && ok_; ++i) {
            each((*v)[i], place_ + "." + std::string(name) + "[" + std::to_string(i) + "]");
        }
    }

private:
    const Json& value_;
    std::string place_;
    std::string& problem_;
    bool ok_ = true;
};

}  // namespace

std::string AoaToJson(const CAOARootObj& root) {
    Json entries = Json::array();
    for (const CAOARootObj::Entry& entry : root.Entries()) {
        Json groups = Json::array();
        for (const CAOAAppGroup& group : entry.Groups) {
            Json applications = Json::array();
            for (const CAOAApplication& app : group.Applications) {
                Json channels = Json::array();
                for (const CAOAChannelInfo& channel : app.Channels)
                    channels.push_back(Channel(channel));
                applications.push_back({{"phaseMode", app.Mode},
                                        {"name", app.Name},
                                        {"limitFile", app.LimitFile},
                                        {"description", app.Description},
                                        {"channels", std::move(channels)}});
            }
            groups.push_back({{"name", group.Name}, {"applications", std::move(applications)}});
        }
        entries.push_back({{"key", entry.Key}, {"groups", std::move(groups)}});
    }
    return JsonText(Json{{"entries", std::move(entries)}}) + "\n";
}

bool AoaFromJson(std::string_view json, CAOARootObj& root, std::string& problem) {
    std::string parseError;
    const std::optional<Json> document = ParseJson(json, parseError);
    if (!document) {
        problem = "not JSON: " + parseError;
        return false;
    }
    CAOARootObj result;
    Fields top(*document, "the definition", problem);
    top.Only({"entries"});
    top.Each("entries", [&](const Json& e, const std::string& place) {
        Fields entry(e, place, problem);
        entry.Only({"key", "groups"});
        uint32_t key = 0;
        entry.Int("key", key);
        for (const CAOARootObj::Entry& known : result.Entries()) {
            if (entry.Ok() && known.Key == key) entry.Fail("repeats key " + std::to_string(key));
        }
        std::vector<CAOAAppGroup>* groups = entry.Ok() ? result.ListFor(key) : nullptr;
        if (entry.Ok() && !groups) entry.Fail("is a fifth entry; a file holds four");
        if (!entry.Ok()) {
            top.Abort();
            return;
        }
        entry.Each("groups", [&](const Json& g, const std::string& place) {
            Fields group(g, place, problem);
            group.Only({"name", "applications"});
            CAOAAppGroup read;
            group.Text("name", read.Name);
            group.Each("applications", [&](const Json& a, const std::string& place) {
                Fields fields(a, place, problem);
                fields.Only({"phaseMode", "name", "limitFile", "description", "channels"});
                CAOAApplication app;
                fields.Int("phaseMode", app.Mode);
                fields.Text("name", app.Name);
                fields.Text("limitFile", app.LimitFile);
                fields.Text("description", app.Description);
                fields.Each("channels", [&](const Json& c, const std::string& place) {
                    Fields channel(c, place, problem);
                    channel.Only({"phase", "quantity", "frequencyMeasurement", "frequencyOrOrder",
                                  "principle", "beginType", "beginValue", "endType", "endValue",
                                  "rounding"});
                    CAOAChannelInfo info;
                    channel.Int("phase", info.Phase);
                    channel.Int("quantity", info.Quantity);
                    channel.Int("frequencyMeasurement", info.FreqMeasurement);
                    channel.Float("frequencyOrOrder", info.FreqOrOrder);
                    channel.Int("principle", info.MeasPrinciple);
                    channel.Int("beginType", info.BeginType);
                    channel.Float("beginValue", info.BeginValue);
                    channel.Int("endType", info.EndType);
                    channel.Float("endValue", info.EndValue);
                    channel.Int("rounding", info.Rounding);
                    if (channel.Ok()) {
                        app.Channels.push_back(info);
                    } else {
                        fields.Abort();
                    }
                });
                if (fields.Ok()) {
                    read.Applications.push_back(std::move(app));
                } else {
                    group.Abort();
                }
            });
            if (group.Ok()) {
                groups->push_back(std::move(read));
            } else {
                entry.Abort();
            }
        });
        if (!entry.Ok()) top.Abort();
    });
    if (!top.Ok()) return false;
    root = std::move(result);
    return true;
}

}  // namespace varelo
