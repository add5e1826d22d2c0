// Releases of the test build for the update tests: a TLS update server with a certificate
// authority made for the run, installers made with the project's release tool and signed
// with the key pair the build made for its tests, and installs in the test's home.
import { execFile } from 'node:child_process';
import { createServer } from 'node:https';
import { copyFileSync, cpSync, mkdirSync, readFileSync, writeFileSync, chmodSync } from 'node:fs';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { root } from './desktop_harness.js';

const run = promisify(execFile);
const build = join(root, 'build');
export const testBuild = join(build, 'shell', 'corvantis-testkey');
export const cvServe = join(build, 'tools', 'cv-serve', 'cv-serve');
export const crashProbe = join(build, 'tests', 'tools', 'cv-crash-probe');
const releaseTool = join(build, 'tools', 'release', 'cv-release');
const secretKey = join(build, 'test-update-key', 'key.sec');

export async function makeCertificates(folder) {
  mkdirSync(folder, { recursive: true });
  const file = (name) => join(folder, name);
  writeFileSync(file('server.ext'), 'subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n');
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes'];
  await run('openssl', ['req', '-x509', ...ec, '-days', '2', '-subj', '/CN=cv-test-ca', '-addext', 'basicConstraints=critical,CA:TRUE',
    '-addext', 'keyUsage=critical,keyCertSign,cRLSign', '-keyout', file('ca.key'), '-out', file('ca.pem')]);
  await run('openssl', ['req', ...ec, '-subj', '/CN=127.0.0.1', '-keyout', file('server.key'), '-out', file('server.csr')]);
  await run('openssl', ['x509', '-req', '-days', '2', '-in', file('server.csr'), '-CA', file('ca.pem'), '-CAkey', file('ca.key'),
    '-CAcreateserial', '-extfile', file('server.ext'), '-out', file('server.pem')]);
  return { authority: file('ca.pem'), key: readFileSync(file('server.key')), cert: readFileSync(file('server.pem')) };
}

// The test build as another version: the same program with its version text rewritten
// (same length, so nothing else moves), so user agent, X-CV-Desktop and the update state
// all say the new version. The icons come along as the release tool expects them.
export function buildOfVersion(folder, version) {
  const out = join(folder, `build-${version}`);
  mkdirSync(out, { recursive: true });
  cpSync(join(build, 'shell', 'icons'), join(out, 'icons'), { recursive: true });
  const bytes = readFileSync(testBuild);
  const from = Buffer.from('0.2.26');
  const to = Buffer.from(version);
  if (to.length !== from.length) throw new Error('the version must have as many characters as 0.2.26');
  let replaced = 0;
  for (let at = bytes.indexOf(from); at >= 0; at = bytes.indexOf(from, at + 1)) {
    to.copy(bytes, at);
    replaced += 1;
  }
  if (replaced < 3) throw new Error(`the version text was found ${replaced} times only`);
  writeFileSync(join(out, 'corvantis'), bytes);
  chmodSync(join(out, 'corvantis'), 0o755);
  return join(out, 'corvantis');
}

export function plainBuild(folder) {
  const out = join(folder, 'build-0.2.26');
  mkdirSync(out, { recursive: true });
  cpSync(join(build, 'shell', 'icons'), join(out, 'icons'), { recursive: true });
  copyFileSync(testBuild, join(out, 'corvantis'));
  chmodSync(join(out, 'corvantis'), 0o755);
  return join(out, 'corvantis');
}

// Answers the installer file, its manifest and the installer's path.
export async function makeRelease(program, version, url, out) {
  await run(releaseTool, ['--program', program, '--version', version, '--secret-key', secretKey, '--url', url, '--out', out,
    '--notes', `Release ${version}.`]);
  return { installer: join(out, `Corvantis-${version}-installer.run`), manifest: readFileSync(join(out, 'latest.json')) };
}

// The installer writes the menu entry and icons into the data home of `env`.
export async function install(installer, folder, env) {
  await run(installer, [`/D=${folder}`], { env });
}

// An update server on 127.0.0.1 over TLS, answering the files it is given.
export function updateServer(tls) {
  const files = new Map();
  const seen = [];
  const server = createServer({ key: tls.key, cert: tls.cert }, (request, response) => {
    seen.push({ url: request.url, desktop: request.headers['x-cv-desktop'] });
    const file = files.get(request.url);
    if (!file) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not published');
      return;
    }
    response.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': file.length });
    response.end(file);
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => {
    resolve({ server, files, seen, origin: `https://127.0.0.1:${server.address().port}` });
  }));
}

// The messages of update.log, without their times.
export function updateLog(dataFolder) {
  try {
    return readFileSync(join(dataFolder, 'update.log'), 'utf8').split('\n').filter(Boolean).map((line) => line.slice(line.indexOf(' ') + 1));
  } catch {
    return [];
  }
}
