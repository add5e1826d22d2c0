import { execFileSync } from 'node:child_process';

/**
 * The build id: the commit's first 8 hexadecimal digits, "-", and its UTC time as year, month,
 * day, hour and minute. "dev" outside a git checkout; such a page never asks for a reload.
 * @param {string} folder
 */
export function buildId(folder) {
  try {
    const line = execFileSync('git', ['log', '-1', '--format=%H %cd', '--date=format-local:%Y%m%d%H%M'], {
      cwd: folder,
      env: { ...process.env, TZ: 'UTC' },
      encoding: 'utf8',
      stdio: ['ignore', 'pipe', 'ignore'],
    }).trim();
    const match = /^([0-9a-f]{8})[0-9a-f]* (\d{12})$/.exec(line);
    return match ? `${match[1]}-${match[2]}` : 'dev';
  } catch {
    return 'dev';
  }
}

/**
 * Writes the build id into the page's "build-id" meta and into "/build.json".
 * @param {string} id
 * @returns {import('vite').Plugin}
 */
export function buildIdPlugin(id) {
  return {
    name: 'cv-build-id',
    transformIndexHtml: (html) => html.replaceAll('%CV_BUILD_ID%', id),
    generateBundle() {
      this.emitFile({ type: 'asset', fileName: 'build.json', source: `${JSON.stringify({ build: id })}\n` });
    },
  };
}
