import { resolve } from "node:path";
import { defineConfig } from "vite";
import { buildId, buildIdPlugin } from "./build-id.js";
import { contentPagesPlugin } from "./content-pages.js";

const root = import.meta.dirname;

// Every page of the site is its own entry; the key names the page's script and style chunks.
const pages = {
  main: "index.html",
  // The Classic demo stage for tests; no page of the game links it.
  classicDemo: "classic-demo.html",
  // The Classic arena HUD over a stand-in arena, for tests and benchmarks.
  classicHudDemo: "classic-hud-demo.html",
};

export default defineConfig({
  plugins: [buildIdPlugin(buildId(root)), contentPagesPlugin(root)],
  // The shell serves the build at the root of its origin, and any unknown path answers with
  // index.html, so references must be absolute to work from every path.
  base: "/",
  build: {
    outDir: "dist",
    emptyOutDir: true,
    assetsDir: "assets",
    // Data URLs would need their own content-security-policy sources: every asset stays a file.
    assetsInlineLimit: 0,
    rolldownOptions: {
      input: Object.fromEntries(
        Object.entries(pages).map(([name, page]) => [name, resolve(root, page)]),
      ),
      output: {
        entryFileNames: "assets/[name]-[hash:8].js",
        chunkFileNames: "assets/[name]-[hash:8].js",
        assetFileNames: "assets/[name]-[hash:8][extname]",
      },
    },
  },
  worker: {
    format: "es",
  },
});
