// A Web Audio context for Node tests: nodes remember their connections, parameters their
// scheduled changes, sources when they started and stopped. Time moves when the test says.

class FakeParam {
  constructor(value = 0) {
    this.value = value;
    /** @type {Array<[string, ...number[]]>} */
    this.events = [];
  }

  setValueAtTime(value, at) { this.value = value; this.events.push(['set', value, at]); return this; }
  setTargetAtTime(value, at, constant) { this.value = value; this.events.push(['target', value, at, constant]); return this; }
  linearRampToValueAtTime(value, at) { this.value = value; this.events.push(['linear', value, at]); return this; }
  exponentialRampToValueAtTime(value, at) { this.value = value; this.events.push(['exponential', value, at]); return this; }
  cancelScheduledValues(at) { this.events.push(['cancel', at]); return this; }
  cancelAndHoldAtTime(at) { this.events.push(['hold', at]); return this; }
}

class FakeNode {
  /** @param {FakeAudioContext} context @param {string} kind */
  constructor(context, kind) {
    this.context = context;
    this.kind = kind;
    /** @type {FakeNode[]} */
    this.outputs = [];
  }

  connect(target) {
    this.outputs.push(target);
    return target;
  }

  disconnect() {
    this.outputs = [];
  }
}

class FakeSource extends FakeNode {
  constructor(context, kind) {
    super(context, kind);
    this.playbackRate = new FakeParam(1);
    this.frequency = new FakeParam(440);
    this.detune = new FakeParam(0);
    this.buffer = null;
    this.loop = false;
    this.startedAt = undefined;
    this.stoppedAt = undefined;
    this.ended = false;
    this.onended = null;
    context.sources.push(this);
  }

  start(at = 0) {
    this.startedAt = at;
  }

  /** Stopping now ends the source (its ended event comes after the current task). */
  stop(at) {
    this.stoppedAt = at ?? this.context.currentTime;
    if (this.stoppedAt <= this.context.currentTime) queueMicrotask(() => this.end());
  }

  end() {
    if (this.ended) return;
    this.ended = true;
    this.onended?.();
  }

  setPeriodicWave(wave) {
    this.wave = wave;
  }
}

export class FakeBuffer {
  constructor(channels, length, sampleRate) {
    this.numberOfChannels = channels;
    this.length = length;
    this.sampleRate = sampleRate;
    this.duration = length / sampleRate;
    this.data = Array.from({ length: channels }, () => new Float32Array(length));
  }

  copyToChannel(samples, ch) {
    this.data[ch].set(samples);
  }

  getChannelData(ch) {
    return this.data[ch];
  }
}

export class FakeAudioContext {
  constructor({ state = 'running', sampleRate = 22050 } = {}) {
    this.state = state;
    this.sampleRate = sampleRate;
    this.currentTime = 0;
    this.destination = new FakeNode(this, 'destination');
    /** @type {FakeSource[]} */
    this.sources = [];
    this.listeners = [];
    this.decoded = [];
  }

  createGain() {
    const node = new FakeNode(this, 'gain');
    node.gain = new FakeParam(1);
    return node;
  }

  createStereoPanner() {
    const node = new FakeNode(this, 'panner');
    node.pan = new FakeParam(0);
    return node;
  }

  createDynamicsCompressor() {
    const node = new FakeNode(this, 'compressor');
    for (const key of ['threshold', 'knee', 'ratio', 'attack', 'release']) node[key] = new FakeParam(0);
    return node;
  }

  createBufferSource() {
    return new FakeSource(this, 'buffer');
  }

  createOscillator() {
    return new FakeSource(this, 'oscillator');
  }

  createPeriodicWave(real, imag) {
    return { real, imag };
  }

  createBuffer(channels, length, sampleRate) {
    if (length < 1) throw new RangeError('a buffer needs at least one frame');
    return new FakeBuffer(channels, length, sampleRate);
  }

  /** Decodes "audio" that is a text of one character per sample; "bad..." fails. */
  async decodeAudioData(bytes) {
    const view = new Uint8Array(bytes);
    const text = String.fromCharCode(...view);
    if (text.startsWith('bad')) throw new Error('unable to decode audio data');
    this.decoded.push(text);
    const buffer = new FakeBuffer(1, Math.max(1, view.length), this.sampleRate);
    buffer.data[0].fill(0.5);
    return buffer;
  }

  addEventListener(type, listener) {
    if (type === 'statechange') this.listeners.push(listener);
  }

  async resume() {
    this.state = 'running';
    for (const listener of this.listeners) listener();
  }

  /** Moves the clock and ends the sources whose stop time or buffer has run out. */
  advance(seconds) {
    this.currentTime += seconds;
    for (const source of this.sources) {
      if (source.ended || source.startedAt === undefined) continue;
      const bufferEnd = source.buffer && !source.loop ? source.startedAt + source.buffer.duration / source.playbackRate.value : Infinity;
      if (Math.min(source.stoppedAt ?? Infinity, bufferEnd) <= this.currentTime) source.end();
    }
  }

  /** The sources playing now. */
  playing() {
    return this.sources.filter((source) => source.startedAt !== undefined && !source.ended);
  }
}
