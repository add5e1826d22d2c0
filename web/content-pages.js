import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { contentPageFiles } from './pages/html/content-files.js';

/**
 * Writes the content pages, their style sheets and "whats-new.json" into the build. The log is
 * checked before anything is bundled, so a broken log fails the build.
 * @param {string} root the web client's folder
 * @returns {import('vite').Plugin}
 */
export function contentPagesPlugin(root) {
  const logFile = join(root, 'static', 'whats-new.json');
  const styleFile = (name) => join(root, 'pages', 'styles', `${name}.css`);
  /** @type {Map<string, string>} */
  let files = new Map();
  return {
    name: 'cv-content-pages',
    apply: 'build',
    buildStart() {
      const read = (file) => {
        this.addWatchFile(file);
        return readFileSync(file, 'utf8');
      };
      files = contentPageFiles(read(logFile), {
        theme: read(styleFile('theme')),
        whatsNew: read(styleFile('whats-new')),
        guide: read(styleFile('guide')),
        guideStart: read(styleFile('guide-start')),
      });
    },
    generateBundle() {
      for (const [fileName, source] of files) this.emitFile({ type: 'asset', fileName, source });
    },
  };
}
