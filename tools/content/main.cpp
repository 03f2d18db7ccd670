// contentgen --source assets --out build/assets [--force] [--only NAME]
//
// Runs every registered recipe whose fingerprint changed since the last run
// (kept in OUT/.content-fingerprints.json) or whose outputs are missing.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "Hash.h"
#include "Recipe.h"

namespace fs = std::filesystem;

namespace content {

RecipeRegistry& RecipeRegistry::instance() {
    // Constructed on first use, so code that runs during static initialisation in another source
    // file still finds a ready registry.
    static RecipeRegistry r;
    return r;
}

fs::path Context::out(const std::string& assetName) const {
    fs::path p = outDir / assetName;
    std::error_code ec;
    // Creates the folder so a recipe can write to the returned path at once. An error does not
    // throw here; it is left for the recipe's own write to run into.
    fs::create_directories(p.parent_path(), ec);
    return p;
}

}  // namespace content

namespace {

std::string fingerprint(const content::RecipeDef& r, const content::Context& c, const std::string& shared) {
    content::Hash h;
    h.add(shared);
    h.addPath(r.sourceFile);
    for (auto& in : r.inputs) h.addPath(c.source(in));
    // Outputs count by name, not content: renaming one triggers a rebuild, while editing a
    // generated file by hand does not.
    for (auto& out : r.outputs) h.add(out);
    return h.hex();
}

// The generator's own shared code: every file of it that does not register
// a recipe (the drawing kit, the ball table, the pictures several recipes
// draw). A change there rebuilds everything; a recipe file is fingerprinted
// on its own.
std::string sharedFingerprint() {
    std::set<fs::path> recipeFiles;
    for (const auto& r : content::RecipeRegistry::instance().all())
        recipeFiles.insert(fs::path(r.sourceFile).filename());
    content::Hash h;
    fs::path dir = CONTENT_TOOL_DIR;
    std::error_code ec;
    std::vector<fs::path> files;
    // With an error code, a directory that cannot be opened yields an empty loop instead of an
    // exception.
    for (auto& e : fs::directory_iterator(dir, ec))
        if (e.is_regular_file()) files.push_back(e.path());
    for (auto& e : fs::directory_iterator(dir / "recipes", ec))
        if (e.is_regular_file() && !recipeFiles.count(e.path().filename())) files.push_back(e.path());
    // Directory order is unspecified; sorting keeps the hash the same from run to run when nothing
    // has changed.
    std::sort(files.begin(), files.end());
    for (auto& f : files) h.addPath(f);
    return h.hex();
}

}  // namespace

int main(int argc, char** argv) {
    content::Context ctx;
    bool force = false;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        // An option given last without its value falls through to the unknown-option message. That
        // only warns; the check for both directories below is what stops the run.
        if (!std::strcmp(argv[i], "--source") && i + 1 < argc)
            ctx.sourceDir = argv[++i];
        else if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            ctx.outDir = argv[++i];
        else if (!std::strcmp(argv[i], "--force"))
            force = true;
        else if (!std::strcmp(argv[i], "--only") && i + 1 < argc)
            only = argv[++i];
        else
            std::fprintf(stderr, "contentgen: unknown option %s\n", argv[i]);
    }
    if (ctx.sourceDir.empty() || ctx.outDir.empty()) {
        std::fprintf(stderr, "usage: contentgen --source DIR --out DIR [--force] [--only NAME]\n");
        return 2;
    }
    fs::create_directories(ctx.outDir);
    fs::path fpFile = ctx.outDir / ".content-fingerprints.json";
    nlohmann::json known = nlohmann::json::object();
    if (std::ifstream in(fpFile); in) {
        // Parsing without exceptions returns a discarded value for malformed text. It is not an
        // object, so the record starts empty and the recipes are built again.
        known = nlohmann::json::parse(in, nullptr, false);
        if (!known.is_object()) known = nlohmann::json::object();
    }

    const std::string shared = sharedFingerprint();
    int built = 0, skipped = 0, failed = 0;
    auto start = std::chrono::steady_clock::now();
    for (const auto& r : content::RecipeRegistry::instance().all()) {
        // Recipes passed over here keep their stored fingerprints, so a run with --only does not
        // make the others stale.
        if (!only.empty() && r.name != only) continue;
        std::string fp = fingerprint(r, ctx, shared);
        bool outputsThere = true;
        for (auto& o : r.outputs) outputsThere = outputsThere && fs::exists(ctx.outDir / o);
        // All three must hold to skip: no --force, every output present, and a fingerprint equal
        // to the stored one.
        if (!force && outputsThere && known.value(r.name, std::string()) == fp) {
            ++skipped;
            continue;
        }
        // Stays false when build throws a standard exception, so that recipe counts as failed and
        // the loop goes on to the next.
        bool ok = false;
        try {
            ok = r.build(ctx);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "contentgen: %s threw: %s\n", r.name.c_str(), e.what());
        }
        // A recipe that reports success still fails if a declared output is absent.
        for (auto& o : r.outputs)
            if (ok && !fs::exists(ctx.outDir / o)) {
                std::fprintf(stderr, "contentgen: %s did not write %s\n", r.name.c_str(), o.c_str());
                ok = false;
            }
        if (ok) {
            known[r.name] = fp;
            ++built;
        } else {
            // Forgetting the old fingerprint makes the next run retry this recipe, even if its
            // sources return to the state that last built and the old outputs still exist.
            known.erase(r.name);
            ++failed;
            std::fprintf(stderr, "contentgen: recipe %s failed\n", r.name.c_str());
        }
    }
    // Written once, after the loop, so a run that is cut short records none of its builds and
    // repeats them next time.
    std::ofstream(fpFile) << known.dump(2);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("contentgen: %d built, %d up to date, %d failed (%.2f s)\n", built, skipped, failed, secs);
    // Exit status 1 means at least one recipe failed; 2 is kept for bad usage.
    return failed ? 1 : 0;
}
