#pragma once

// A recipe makes one group of assets (an atlas, a set of sounds, ...). Each
// recipe file registers itself with CONTENT_RECIPE, so adding content is
// adding a file under recipes/.
//
// The generator rebuilds a recipe only when something it depends on changed:
// its own source file, the generator's shared code (every generator file that
// registers no recipe: the drawing kit, the ball table, pictures several
// recipes draw), or the asset sources it lists. That keeps a build with no
// content change fast, and lets a recipe draw with helpers from other files.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace content {

struct Context {
    std::filesystem::path sourceDir;  // assets/
    std::filesystem::path outDir;     // build/assets/
    // Absolute output path for an asset name such as "img/texture.png";
    // creates the folders on the way.
    std::filesystem::path out(const std::string& assetName) const;
    std::filesystem::path source(const std::string& relative) const { return sourceDir / relative; }
};

struct RecipeDef {
    std::string name;
    std::string sourceFile;            // __FILE__ of the recipe, part of its fingerprint
    std::vector<std::string> inputs;   // files or folders under assets/ it reads
    std::vector<std::string> outputs;  // asset names it writes (checked to exist)
    std::function<bool(const Context&)> build;
};

class RecipeRegistry {
public:
    static RecipeRegistry& instance();
    void add(RecipeDef def) { recipes_.push_back(std::move(def)); }
    const std::vector<RecipeDef>& all() const { return recipes_; }

private:
    std::vector<RecipeDef> recipes_;
};

struct RecipeRegistrar {
    explicit RecipeRegistrar(RecipeDef def) { RecipeRegistry::instance().add(std::move(def)); }
};

}  // namespace content

#define CONTENT_CONCAT_INNER(a, b) a##b
#define CONTENT_CONCAT(a, b) CONTENT_CONCAT_INNER(a, b)
// CONTENT_RECIPE("balls", {inputs}, {outputs}, [](const content::Context& c) { ...; return true; });
// The build function comes last so its commas need no extra parentheses.
#define CONTENT_RECIPE(name, inputs, outputs, ...)                                               \
    static content::RecipeRegistrar CONTENT_CONCAT(contentRecipe_, __LINE__)(content::RecipeDef{ \
        name, __FILE__, std::vector<std::string> inputs, std::vector<std::string> outputs, __VA_ARGS__})
