import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { createClientConfig } from '../../../web/shell/client-config.js';
import { chooseRenderer, shouldHintHardwareAcceleration } from '../../../web/shell/renderer-choice.js';
import { onRendererSettingChange, rendererSetting, setRendererSetting } from '../../../web/shell/renderer-setting.js';
import { classifyRenderer, probeWith } from '../../../web/shell/webgl-probe.js';
import { FullStorage, MemoryStorage, ThrowingStorage, sourceOf } from './storages.js';

const HARDWARE = { hardware: true, any: true, renderer: 'ANGLE (NVIDIA GeForce)' };
const SLOW_CHIP = { hardware: true, any: true, renderer: 'Mali-G52', caveat: true };
const SOFTWARE = { hardware: false, any: true, renderer: 'SwiftShader', reason: 'software WebGL (SwiftShader)' };
const NONE = { hardware: false, any: false, reason: 'no WebGL2' };

describe('chooseRenderer', () => {
  const DEV = 'localhost';
  const SITE = 'play.corvantis.net';
  // admin, setting, offer, probe, gl, host => gpu, force, code, why
  const cases = [
    [false, 'gpu', 'everyone', HARDWARE, '0', DEV, false, false, 'url', "CPU: the page's ?gl=0"],
    [false, 'cpu', 'everyone', HARDWARE, '1', DEV, true, false, 'url', "GPU: the page's ?gl=1"],
    [false, 'cpu', 'everyone', SOFTWARE, '1', DEV, false, false, 'url', 'CPU: ?gl=1 but software WebGL (SwiftShader)'],
    [false, 'cpu', 'everyone', SOFTWARE, 'force', DEV, true, true, 'url', "GPU: the page's ?gl=force"],
    [false, 'cpu', 'everyone', NONE, 'force', DEV, false, false, 'url', 'CPU: ?gl=force but no WebGL2'],
    [false, 'auto', 'everyone', SLOW_CHIP, '1', DEV, true, true, 'url', "GPU: the page's ?gl=1"],
    // On the public site the address counts for administrators only.
    [false, 'cpu', 'everyone', HARDWARE, '1', SITE, false, false, 'chosen', 'CPU: chosen in the settings'],
    [true, 'cpu', 'everyone', HARDWARE, '1', SITE, true, false, 'url', "GPU: the page's ?gl=1"],
    [false, 'gpu', 'admins', HARDWARE, null, SITE, false, false, 'server', 'CPU: the GPU renderer is for administrators only for now'],
    [false, 'auto', 'off', HARDWARE, null, SITE, false, false, 'server', 'CPU: the GPU renderer is for administrators only for now'],
    [true, 'cpu', 'admins', HARDWARE, null, SITE, false, false, 'chosen', 'CPU: chosen in the settings'],
    [false, 'gpu', 'everyone', HARDWARE, null, SITE, true, false, 'chosen', 'GPU: chosen in the settings'],
    [false, 'gpu', 'everyone', SLOW_CHIP, null, SITE, true, true, 'chosen', 'GPU: chosen in the settings (a graphics chip the browser flags as slow)'],
    [false, 'gpu', 'everyone', SOFTWARE, null, SITE, true, true, 'chosen', 'GPU: chosen in the settings (on a software WebGL2: slow)'],
    [false, 'gpu', 'everyone', NONE, null, SITE, false, false, 'no-webgl2', 'CPU: GPU chosen, but this device has no WebGL2'],
    [true, 'auto', 'off', HARDWARE, null, SITE, false, false, 'server', 'Auto -> CPU: the server offers the GPU renderer to nobody'],
    [false, 'auto', 'everyone', HARDWARE, null, SITE, true, false, 'auto', 'Auto -> GPU: hardware WebGL2'],
    [true, 'auto', 'admins', SLOW_CHIP, null, SITE, true, true, 'auto', 'Auto -> GPU: hardware WebGL2 (the browser flags it as slow; a graphics chip draws it) (admins for now)'],
    [false, 'auto', 'everyone', SOFTWARE, null, SITE, false, false, 'software', 'Auto -> CPU: software WebGL (SwiftShader)'],
    [false, 'auto', 'everyone', NONE, null, SITE, false, false, 'no-webgl2', 'Auto -> CPU: no WebGL2'],
  ];
  for (const [admin, setting, offer, probe, gl, host, gpu, force, code, why] of cases) {
    test(`${admin ? 'admin' : 'player'}, ${setting}, offer ${offer}, ${probe.renderer ?? 'none'}, gl=${gl} on ${host}: ${why}`, () => {
      const decision = chooseRenderer(admin, { setting, offer, probe, gl, host });
      assert.deepEqual(decision, { gpu, force, choice: setting, why, code });
    });
  }

  test('the probe is not made when the address or the settings decide without it', () => {
    let asked = false;
    const probe = new Proxy({}, { get: () => { asked = true; return undefined; } });
    chooseRenderer(false, { setting: 'cpu', offer: 'everyone', probe, gl: '0', host: 'localhost' });
    chooseRenderer(false, { setting: 'cpu', offer: 'everyone', probe, gl: null, host: 'localhost' });
    assert.equal(asked, false);
  });
});

describe('the WebGL2 probe', () => {
  const attempts = (plain, forced) => (force) => (force ? forced : plain);
  const cases = [
    ['hardware without forcing', attempts({ ok: true, renderer: 'Radeon RX', maxTexture: 16384 }, null),
      { hardware: true, any: true, renderer: 'Radeon RX', maxTexture: 16384 }],
    ['nothing at all', attempts({ ok: false, renderer: '' }, { ok: false, renderer: '' }), { hardware: false, any: false, reason: 'no WebGL2' }],
    ['only a software one', attempts({ ok: false, renderer: 'llvmpipe' }, { ok: true, renderer: 'llvmpipe (LLVM 15.0.6, 256 bits)', maxTexture: 8192 }),
      { hardware: false, any: true, renderer: 'llvmpipe (LLVM 15.0.6, 256 bits)', maxTexture: 8192, reason: 'software WebGL (llvmpipe (LLVM 15.0.6, 256 bits))' }],
    ['a chip flagged as slow', attempts({ ok: false, renderer: '' }, { ok: true, renderer: 'Intel(R) UHD Graphics 620', maxTexture: 16384 }),
      { hardware: true, any: true, renderer: 'Intel(R) UHD Graphics 620', maxTexture: 16384, caveat: true }],
    ['an unnamed driver', attempts({ ok: false, renderer: '' }, { ok: true, renderer: '' }),
      { hardware: false, any: true, renderer: '', maxTexture: undefined, reason: 'software WebGL (unnamed)' }],
  ];
  for (const [name, attempt, expected] of cases) {
    test(name, () => assert.deepEqual(probeWith(attempt), expected));
  }

  test('driver names: software, makers, short names only as words', () => {
    const names = {
      'Google SwiftShader': 'software', 'Mesa OffScreen': 'software', 'Microsoft Basic Render Driver': 'software',
      'AMD Radeon Pro 560': 'hardware', 'ATI Technologies Inc.': 'hardware', 'Apple M2': 'hardware', 'Apple GPU': 'hardware',
      'Mali-G78': 'hardware', 'zink (NVIDIA)': 'hardware', 'virgl': 'hardware', 'Intel Arc A770': 'hardware',
      'Lambda Graphics': 'unknown', 'Apple Macintosh': 'unknown', 'Search': 'unknown', 'Catalyst': 'unknown',
    };
    for (const [name, kind] of Object.entries(names)) assert.equal(classifyRenderer(name), kind, name);
  });
});

describe('client configuration', () => {
  const answering = (...answers) => {
    const calls = [];
    const fetch = async (url, init) => {
      calls.push({ url, init });
      const next = answers.shift();
      if (next instanceof Error) throw next;
      if (next === 'hang') {
        return new Promise((_, reject) => init.signal.addEventListener('abort', () => reject(new Error('aborted'))));
      }
      return new Response(typeof next.body === 'string' ? next.body : JSON.stringify(next.body), { status: next.status ?? 200 });
    };
    return { fetch, calls };
  };

  test('before any answer the GPU renderer is offered to everyone, without smoothing', () => {
    const config = createClientConfig({ fetch: answering().fetch });
    assert.equal(config.gpuOffer(), 'everyone');
    assert.deepEqual(config.remoteSmoothing(), { enabled: false });
  });

  test('a valid answer sets the offer and the smoothing; asked without the cache', async () => {
    const { fetch, calls } = answering({ body: { gpuDefault: 'admins', remoteInterp: true, remoteInterpMinMs: 60, remoteInterpMaxMs: 200 } });
    const config = createClientConfig({ fetch });
    assert.equal(await config.fetchClientConfig(), 'admins');
    assert.deepEqual(config.remoteSmoothing(), { enabled: true, minDelayMs: 60, maxDelayMs: 200 });
    assert.equal(calls[0].url, '/api/client-config');
    assert.equal(calls[0].init.cache, 'no-store');
  });

  test('bad answers, errors and a time-out keep what is known', async () => {
    const { fetch } = answering(
      { body: { gpuDefault: 'off', remoteInterp: 'yes', remoteInterpMinMs: 'NaN', remoteInterpMaxMs: 90 } },
      { body: { gpuDefault: 'nobody', remoteInterp: true } },
      { status: 500, body: { gpuDefault: 'everyone' } },
      { body: 'not json' },
      new TypeError('fetch failed'),
      'hang',
    );
    const config = createClientConfig({ fetch, timeoutMs: 20 });
    assert.equal(await config.fetchClientConfig(), 'off');
    assert.deepEqual(config.remoteSmoothing(), { enabled: false, maxDelayMs: 90 });
    for (let i = 0; i < 5; i++) assert.equal(await config.fetchClientConfig(), 'off');
    assert.deepEqual(config.remoteSmoothing(), { enabled: false, maxDelayMs: 90 });
  });

  test('controller mode\'s allowance: unknown until a boolean "controllerBeta" comes, which then stays', async () => {
    const { fetch } = answering(
      { body: { gpuDefault: 'everyone', controllerBeta: 'yes' } },
      { body: { controllerBeta: false } },
      { body: { gpuDefault: 'off' } },
      new TypeError('fetch failed'),
    );
    const config = createClientConfig({ fetch });
    await config.fetchClientConfig();
    assert.equal(config.controllerBeta(), null);
    await config.fetchClientConfig();
    assert.equal(config.controllerBeta(), false, 'taken even from an answer without a renderer offer');
    await config.fetchClientConfig();
    await config.fetchClientConfig();
    assert.equal(config.controllerBeta(), false);
  });
});

describe('the renderer setting and the hardware hint', () => {
  test('"auto" is stored by removing the key; other texts read as "auto"; listeners hear changes', () => {
    const storage = new MemoryStorage({ 'cv.render': 'fast' });
    const source = sourceOf(storage);
    assert.equal(rendererSetting(source), 'auto');
    const heard = [];
    const stop = onRendererSettingChange((choice) => heard.push(choice));
    setRendererSetting('gpu', source);
    assert.equal(storage.getItem('cv.render'), 'gpu');
    assert.equal(rendererSetting(source), 'gpu');
    setRendererSetting('auto', source);
    assert.equal(storage.getItem('cv.render'), null);
    stop();
    setRendererSetting('cpu', source);
    assert.deepEqual(heard, ['gpu', 'auto']);
    assert.equal(rendererSetting(sourceOf(new ThrowingStorage())), 'auto');
  });

  test('shown once, only for Auto falling back to the CPU on a software WebGL2', () => {
    const software = chooseRenderer(false, { setting: 'auto', offer: 'everyone', probe: SOFTWARE, gl: null, host: 'x' });
    const chosenCpu = chooseRenderer(false, { setting: 'cpu', offer: 'everyone', probe: SOFTWARE, gl: null, host: 'x' });
    const none = chooseRenderer(false, { setting: 'auto', offer: 'everyone', probe: NONE, gl: null, host: 'x' });
    const storage = new MemoryStorage();
    assert.equal(shouldHintHardwareAcceleration(chosenCpu, sourceOf(storage)), false);
    assert.equal(shouldHintHardwareAcceleration(none, sourceOf(storage)), false);
    assert.equal(shouldHintHardwareAcceleration(software, sourceOf(storage)), true);
    assert.equal(storage.getItem('cv.hint.hwaccel'), '1');
    assert.equal(shouldHintHardwareAcceleration(software, sourceOf(storage)), false);
    // A storage that fails counts as shown.
    assert.equal(shouldHintHardwareAcceleration(software, sourceOf(new ThrowingStorage())), false);
    assert.equal(shouldHintHardwareAcceleration(software, sourceOf(new FullStorage())), false);
  });
});
